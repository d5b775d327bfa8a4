// The canvas: every textured quad of the game goes through here, onto the window or a render target.
// Quads are in output pixels; the engine applies the screen scale before it calls in.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_types.h"

namespace orvane::platform {

class TImage;
class Texture;
class Window;

class Canvas {
 public:
  // A canvas over a window's renderer. Returns nullptr (with a reason in *error) when no renderer opens.
  static std::unique_ptr<Canvas> ForWindow(Window& window, std::string* error);
  // A canvas that draws into an off-screen render target of width x height pixels, on a hidden window;
  // for tests and screenshots. `preferOpenGL` asks SDL for its OpenGL renderer.
  static std::unique_ptr<Canvas> Offscreen(int32_t width, int32_t height, std::string* error,
                                           bool preferOpenGL = true);
  // The same on a named SDL render driver ("opengl", "opengles2", "software"); when that one cannot be
  // made SDL chooses, and RendererName() tells which one opened.
  static std::unique_ptr<Canvas> OffscreenOn(const std::string& driver, int32_t width, int32_t height,
                                             std::string* error);
  virtual ~Canvas();

  // The name of the renderer SDL chose ("opengl", "software", ...).
  [[nodiscard]] virtual std::string RendererName() const = 0;
  // Output size in pixels (not points under high DPI).
  [[nodiscard]] virtual int32_t VisibleWidth() const = 0;
  [[nodiscard]] virtual int32_t VisibleHeight() const = 0;
  [[nodiscard]] virtual int32_t MaxTextureSize() const = 0;
  // Lowers what MaxTextureSize reports (0 restores the renderer's own limit), so that a test can make the
  // picture list split a small sheet.
  virtual void SetTextureSizeLimit(int32_t limit) = 0;

  virtual void Clear(uint32_t argb) = 0;
  virtual void Present() = 0;

  // Blending effects as (source, destination) factors of the colour: beNormal and beUnknown (srcA, 1-srcA),
  // beAdd (srcA, ONE), beShadow (ZERO, 1-srcA), beMultiply (ZERO, SRC_COLOR), beInvMultiply
  // (ZERO, 1-SRC_COLOR), beSrcColor (SRC_COLOR, 1-SRC_COLOR), beSrcColorAdd (SRC_COLOR, ONE). The target's
  // alpha is composited "over" by beNormal and beSrcColor and kept by the others. An effect the renderer
  // cannot make is drawn as beNormal, with one log line.
  //
  // One textured quad showing the whole of pattern `pattern` of `image`, corners in the order top-left,
  // top-right, bottom-right, bottom-left, drawn as triangles (1,2,3) and (1,3,4). Mirror swaps the
  // texture left-right, Flip top-bottom. Nothing is drawn for a null image or a pattern out of range.
  virtual void TexMap(const TImage* image, int32_t pattern, const TPoint4& quad, const TColor4& colors,
                      TBlendingEffect effect, bool mirror = false, bool flip = false) = 0;
  // A repeating picture over an axis-aligned quad: texture coordinate (u0, v0) at the top-left corner and
  // (u1, v1) at the bottom-right, in units of whole pictures; values outside 0..1 repeat the picture (drawn
  // as split quads). Uses pattern 0 of the image.
  virtual void TexMapUV(const TImage* image, const TPoint4& quad, double u0, double v0, double u1,
                        double v1, const TColor4& colors, TBlendingEffect effect) = 0;
  // An untextured quad with corner colours.
  virtual void FillQuad(const TPoint4& quad, const TColor4& colors, TBlendingEffect effect) = 0;

  virtual void SetClipRect(const TRect& rect) = 0;
  [[nodiscard]] virtual TRect ClipRect() const = 0;
  virtual void ResetClipRect() = 0;

  // Reads back the current target (the window's back buffer or the off-screen target) as $AARRGGBB,
  // row-major, rect.Width() * rect.Height() values.
  [[nodiscard]] virtual std::vector<uint32_t> ReadPixels(const TRect& rect) = 0;
  // Writes the current target to a PNG file (screenshots of tests and tools).
  virtual bool SavePNG(const std::string& path) = 0;

  // Texture creation for the picture list: straight-alpha RGBA8 pixels; nullptr on failure.
  virtual std::unique_ptr<Texture> CreateTexture(const uint8_t* rgba, int32_t width, int32_t height,
                                                 int32_t pitchBytes) = 0;
};

// A GPU texture made by a canvas; freed with it. Opaque outside the platform layer.
class Texture {
 public:
  virtual ~Texture();
  [[nodiscard]] virtual int32_t Width() const = 0;
  [[nodiscard]] virtual int32_t Height() const = 0;
};

}  // namespace orvane::platform
