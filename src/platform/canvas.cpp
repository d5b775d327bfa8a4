/*
 * Draws picture patterns, repeating pictures and plain coloured quads through an SDL renderer,
 * either into a window or into a texture kept behind a hidden window. The factories at the end
 * open the renderer and hand its shared handle to the canvas. Each drawing call then refills the
 * same vertex and index buffers, and one common routine sets the blend effect and submits the
 * triangles. Textures hold the same handle as the canvas, and both look at its renderer pointer
 * before they free anything. Once that pointer is null, drawing does nothing and read-back returns
 * no pixels.
 */
#include "platform/canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/image_list.h"
#include "platform/window.h"

namespace orvane::platform {

Canvas::~Canvas() = default;
Texture::~Texture() = default;

namespace {

// Callers that do not want the reason pass nullptr.
void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

// Sheets are never larger than this even where the renderer reports no limit (the software one).
constexpr int32_t kUnlimitedTextureSize = 16384;
// A repeating quad is split into at most this many pieces; beyond it the texture coordinates are
// taken as broken and nothing is drawn.
constexpr int64_t kMaxRepeatPieces = 16384;

// Owns one SDL texture. It shares the renderer's handle instead of keeping a bare renderer
// pointer, so the destructor can still check the renderer after the canvas that made the texture
// is gone.
class SdlTexture final : public Texture {
 public:
  SdlTexture(std::shared_ptr<TRendererHandle> owner, SDL_Texture* texture, int32_t width, int32_t height)
      : FOwner(std::move(owner)), FTexture(texture), FWidth(width), FHeight(height) {}
  ~SdlTexture() override {
    // A renderer frees its textures itself when it goes first.
    if (FOwner->renderer != nullptr) SDL_DestroyTexture(FTexture);
  }
  [[nodiscard]] int32_t Width() const override { return FWidth; }
  [[nodiscard]] int32_t Height() const override { return FHeight; }
  [[nodiscard]] SDL_Texture* Handle() const { return FTexture; }

 private:
  std::shared_ptr<TRendererHandle> FOwner;
  SDL_Texture* FTexture;
  int32_t FWidth;
  int32_t FHeight;
};

// Unpacks 0xAARRGGBB; the casts to Uint8 drop the higher bits, so 0x80FF4000 gives r 255, g 64, b
// 0, a 128.
SDL_Color ToSdlColor(uint32_t argb) {
  return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                   static_cast<Uint8>(argb >> 24)};
}

// Colour at (s, t) of a quad with corner colours top-left, top-right, bottom-right, bottom-left.
SDL_Color Bilinear(const TColor4& colors, double s, double t) {
  // Blends along the top and bottom edges by s, then between the two results by t. With corners 0,
  // 200, 100, 100 at s = 0.25, t = 0.5, the edges give 50 and 100 and the result is 75. Corner 3
  // is bottom-left, so the bottom edge runs from 3 to 2.
  auto channel = [&](int shift) {
    auto c = [&](int corner) { return static_cast<double>((colors[corner] >> shift) & 0xFFu); };
    const double top = c(0) + (c(1) - c(0)) * s;
    const double bottom = c(3) + (c(2) - c(3)) * s;
    const double value = top + (bottom - top) * t;
    return static_cast<Uint8>(std::clamp(std::nearbyint(value), 0.0, 255.0));
  };
  return SDL_Color{channel(16), channel(8), channel(0), channel(24)};
}

// The (source, destination) factors of each effect for the colour channels. The alpha channel of the
// target only matters for render targets that are read back or drawn again: effects that lay a picture
// over the target (normal, source colour) build alpha up as "over" does; effects that only lighten or
// darken what is there (add, shadow, the multiplies, source colour add) keep the target's alpha.
SDL_BlendMode BlendModeFor(TBlendingEffect effect) {
  // Composing a mode only encodes the factors and reports no failure. Whether the renderer can use
  // the mode shows when Draw applies it.
  switch (effect) {
    case beAdd:
      return SDL_BLENDMODE_ADD;  // (srcA, ONE), alpha kept
    case beMultiply:
      return SDL_BLENDMODE_MOD;  // (ZERO, SRC_COLOR), alpha kept
    case beShadow:
      // Target * (1 - source alpha): the source's colour has no effect, and an alpha of one half
      // halves what is there.
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDOPERATION_ADD);
    case beInvMultiply:
      // Target * (1 - source colour) per channel, so white turns the target black and black leaves
      // it unchanged.
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDOPERATION_ADD);
    case beSrcColor:
      // The source is weighted by its own colour: 0.5 over a target of 1.0 gives 0.5 * 0.5 + 1.0 *
      // 0.5 = 0.75. Source alpha plays no part in the colour channels, only in the alpha built up
      // in the target.
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case beSrcColorAdd:
      // Source squared plus target: 0.5 over 0.25 gives 0.25 + 0.25 = 0.5. Black adds nothing.
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    case beUnknown:
    case beNormal:
    default:
      return SDL_BLENDMODE_BLEND;  // (srcA, 1-srcA), alpha "over"
  }
}

// One span of a repeating axis: the quad's parameter range [t0, t1] (0..1 over the quad) shows the
// picture's coordinates [f0, f1] (0..1 inside one picture).
struct TSpan {
  // With reversed texture coordinates t0 is greater than t1, while f0 stays at or below f1.
  double t0, t1, f0, f1;
};

// Splits texture coordinates a0..a1 at whole pictures. False when they are not finite or need more
// pieces than a sane picture would.
bool SplitAxis(double a0, double a1, std::vector<TSpan>& spans) {
  // The vectors are members reused between calls, so old spans must go before any early return.
  spans.clear();
  if (!std::isfinite(a0) || !std::isfinite(a1)) return false;
  // A zero-length range would divide by zero below. It becomes one span that stretches a single
  // coordinate over the whole quad; -0.25 gives 0.75, because floor rounds down.
  if (a0 == a1) {
    const double f = a0 - std::floor(a0);
    spans.push_back(TSpan{0.0, 1.0, f, f});
    return true;
  }
  const double lo = std::min(a0, a1);
  const double hi = std::max(a0, a1);
  const double first = std::floor(lo);
  // Checked before any span is added, so broken coordinates cannot grow the vector. For 0.5..2.25
  // the count is 3 - 0 = 3.
  if (std::ceil(hi) - first > static_cast<double>(kMaxRepeatPieces)) return false;
  // Keeps its sign. For 1..0 the only span gets t0 = 1 and t1 = 0, which puts the picture's left
  // edge at the quad's right side and so mirrors it.
  const double length = a1 - a0;
  // Each k is the start of one whole picture. 0.5..2.25 gives three spans: f 0.5..1 over the first
  // 0.5/1.75 of the quad, f 0..1 over the next 1/1.75, and f 0..0.25 over the rest.
  for (double k = first; k < hi; k += 1.0) {
    const double s0 = std::max(lo, k);
    const double s1 = std::min(hi, k + 1.0);
    if (s1 <= s0) continue;
    spans.push_back(TSpan{(s0 - a0) / length, (s1 - a0) / length, s0 - k, s1 - k});
  }
  return true;
}

// A non-null FTarget marks the canvas as off-screen. The vertex, index and span buffers are
// members so that their capacity survives from one draw to the next; they carry no data between
// calls.
class SdlCanvas final : public Canvas {
 public:
  // `ownedWindow` is set for an off-screen canvas; a window canvas borrows the window's renderer.
  SdlCanvas(std::shared_ptr<TRendererHandle> renderer, std::unique_ptr<Window> ownedWindow)
      : FHandle(std::move(renderer)), FOwnedWindow(std::move(ownedWindow)) {
    FBlendState.fill(BlendState::Untried);
    // Room for 64 quads of four vertices and six indices. Larger repeats simply grow the buffers.
    FVertices.reserve(4 * 64);
    FIndices.reserve(6 * 64);
    FSpansU.reserve(64);
    FSpansV.reserve(64);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(FHandle->renderer, &info) == 0) {
      FName = info.name != nullptr ? info.name : "unknown";
      // One limit serves both sides of a texture, so the smaller one counts. If the query fails,
      // the defaults of the name and the limit stay in force.
      FRendererLimit = std::min(info.max_texture_width, info.max_texture_height);
      if (FRendererLimit <= 0) FRendererLimit = kUnlimitedTextureSize;
    }
  }

  ~SdlCanvas() override {
    if (FTarget != nullptr && FHandle->renderer != nullptr) {
      // The target is unbound before it is destroyed, and both happen before the owned window
      // goes, while its renderer can still be used.
      SDL_SetRenderTarget(FHandle->renderer, nullptr);
      SDL_DestroyTexture(FTarget);
    }
    FOwnedWindow.reset();
  }

  // Must succeed before an off-screen canvas is handed out. On failure a texture already created
  // stays in FTarget, and the destructor frees it.
  bool MakeTarget(int32_t width, int32_t height, std::string* error) {
    FTarget = SDL_CreateTexture(FHandle->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                height);
    if (FTarget == nullptr || SDL_SetRenderTarget(FHandle->renderer, FTarget) != 0) {
      SetError(error, "render target " + std::to_string(width) + "x" + std::to_string(height) + " on \"" + FName +
                          "\" not made: " + SDL_GetError());
      return false;
    }
    return true;
  }

  [[nodiscard]] std::string RendererName() const override { return FName; }

  [[nodiscard]] int32_t VisibleWidth() const override {
    int width = 0;
    // While a render target is bound, SDL reports the target's size here and not the window's.
    // Without a renderer the result is 0.
    if (Alive()) SDL_GetRendererOutputSize(FHandle->renderer, &width, nullptr);
    return width;
  }
  [[nodiscard]] int32_t VisibleHeight() const override {
    int height = 0;
    if (Alive()) SDL_GetRendererOutputSize(FHandle->renderer, nullptr, &height);
    return height;
  }
  [[nodiscard]] int32_t MaxTextureSize() const override {
    // The caller's limit can only lower the renderer's own, never raise it.
    return FLimit > 0 ? std::min(FLimit, FRendererLimit) : FRendererLimit;
  }
  // Zero or a negative number removes the extra limit. Textures already created are not affected.
  void SetTextureSizeLimit(int32_t limit) override { FLimit = std::max(limit, 0); }

  void Clear(uint32_t argb) override {
    if (!Alive()) return;
    const SDL_Color c = ToSdlColor(argb);
    SDL_SetRenderDrawColor(FHandle->renderer, c.r, c.g, c.b, c.a);
    // SDL clears the whole target whatever the clip rectangle is, so an empty clip does not stop
    // this call either.
    SDL_RenderClear(FHandle->renderer);
  }

  void Present() override {
    // An off-screen canvas has nothing to show; presenting would only swap the hidden window.
    if (Alive() && FTarget == nullptr) SDL_RenderPresent(FHandle->renderer);
  }

  void TexMap(const TImage* image, int32_t pattern, const TPoint4& quad, const TColor4& colors,
              TBlendingEffect effect, bool mirror, bool flip) override {
    if (!Alive() || FClipEmpty || image == nullptr) return;
    const Texture* texture = nullptr;
    TRect rect;
    if (!image->PatternSource(pattern, texture, rect) || texture == nullptr) return;
    // The cast is unchecked: the image's texture must be one made by CreateTexture below.
    const auto* sdlTexture = static_cast<const SdlTexture*>(texture);
    const float width = static_cast<float>(sdlTexture->Width());
    const float height = static_cast<float>(sdlTexture->Height());
    // Turns the pattern's texel rectangle into fractions of the sheet: 64..128 on a sheet 256 wide
    // gives u 0.25..0.5.
    float u0 = static_cast<float>(rect.Left) / width;
    float u1 = static_cast<float>(rect.Right) / width;
    float v0 = static_cast<float>(rect.Top) / height;
    float v1 = static_cast<float>(rect.Bottom) / height;
    // Only the texture coordinates are swapped. The corners and their colours stay where they are,
    // so a colour gradient is not mirrored with the picture.
    if (mirror) std::swap(u0, u1);
    if (flip) std::swap(v0, v1);
    FVertices.clear();
    FIndices.clear();
    const std::array<SDL_FPoint, 4> uv{SDL_FPoint{u0, v0}, SDL_FPoint{u1, v0}, SDL_FPoint{u1, v1},
                                       SDL_FPoint{u0, v1}};
    for (size_t corner = 0; corner < 4; ++corner)
      FVertices.push_back(SDL_Vertex{SDL_FPoint{quad[corner].x, quad[corner].y}, ToSdlColor(colors[corner]),
                                     uv[corner]});
    PushQuadIndices(0);
    Draw(sdlTexture->Handle(), effect);
  }

  void TexMapUV(const TImage* image, const TPoint4& quad, double u0, double v0, double u1, double v1,
                const TColor4& colors, TBlendingEffect effect) override {
    if (!Alive() || FClipEmpty || image == nullptr) return;
    const Texture* texture = nullptr;
    TRect rect;
    if (!image->PatternSource(0, texture, rect) || texture == nullptr) return;
    // Each axis may pass alone while the grid is still too large: 200 by 100 spans make 20000
    // quads, above the limit of 16384.
    if (!SplitAxis(u0, u1, FSpansU) || !SplitAxis(v0, v1, FSpansV) ||
        static_cast<int64_t>(FSpansU.size()) * static_cast<int64_t>(FSpansV.size()) > kMaxRepeatPieces) {
      // Reported once per canvas, so that a picture redrawn every frame does not flood the log.
      if (!FRepeatRefusalLogged) {
        ReportLine("Repeating picture \"" + image->Name() + "\" refused: texture coordinates " + std::to_string(u0) +
                   "," + std::to_string(v0) + " to " + std::to_string(u1) + "," + std::to_string(v1));
        FRepeatRefusalLogged = true;
      }
      return;
    }
    const auto* sdlTexture = static_cast<const SdlTexture*>(texture);
    const double width = sdlTexture->Width();
    const double height = sdlTexture->Height();
    // The quad is axis-aligned: its top-left and bottom-right corners span it.
    const double x0 = quad[0].x;
    const double y0 = quad[0].y;
    const double x1 = quad[2].x;
    const double y1 = quad[2].y;
    // Maps 0..1 inside one picture to the pattern's part of the sheet, so a repeat shows this
    // pattern again and not its neighbours. That is why the quad is split instead of letting the
    // texture wrap.
    auto texU = [&](double f) {
      return static_cast<float>(std::clamp((rect.Left + f * rect.Width()) / width, 0.0, 1.0));
    };
    auto texV = [&](double f) {
      return static_cast<float>(std::clamp((rect.Top + f * rect.Height()) / height, 0.0, 1.0));
    };
    FVertices.clear();
    FIndices.clear();
    for (const TSpan& v : FSpansV) {
      const float top = static_cast<float>(y0 + (y1 - y0) * v.t0);
      const float bottom = static_cast<float>(y0 + (y1 - y0) * v.t1);
      for (const TSpan& u : FSpansU) {
        const float left = static_cast<float>(x0 + (x1 - x0) * u.t0);
        const float right = static_cast<float>(x0 + (x1 - x0) * u.t1);
        const int base = static_cast<int>(FVertices.size());
        // Corner colours are interpolated at the piece's place in the whole quad, so a gradient
        // runs once across all repeats. Spans that meet share the same t, which keeps their edges
        // together.
        FVertices.push_back(SDL_Vertex{{left, top}, Bilinear(colors, u.t0, v.t0), {texU(u.f0), texV(v.f0)}});
        FVertices.push_back(SDL_Vertex{{right, top}, Bilinear(colors, u.t1, v.t0), {texU(u.f1), texV(v.f0)}});
        FVertices.push_back(SDL_Vertex{{right, bottom}, Bilinear(colors, u.t1, v.t1), {texU(u.f1), texV(v.f1)}});
        FVertices.push_back(SDL_Vertex{{left, bottom}, Bilinear(colors, u.t0, v.t1), {texU(u.f0), texV(v.f1)}});
        PushQuadIndices(base);
      }
    }
    Draw(sdlTexture->Handle(), effect);
  }

  void FillQuad(const TPoint4& quad, const TColor4& colors, TBlendingEffect effect) override {
    if (!Alive() || FClipEmpty) return;
    FVertices.clear();
    FIndices.clear();
    for (size_t corner = 0; corner < 4; ++corner)
      FVertices.push_back(
          SDL_Vertex{SDL_FPoint{quad[corner].x, quad[corner].y}, ToSdlColor(colors[corner]), SDL_FPoint{0, 0}});
    PushQuadIndices(0);
    // Without a texture the vertex colours alone are drawn, and the texture coordinates above are
    // not used.
    Draw(nullptr, effect);
  }

  void SetClipRect(const TRect& rect) override {
    if (!Alive()) return;
    FClip = rect;
    FClipSet = true;
    // SDL takes an empty rectangle as "no clipping", so an empty one is kept here and draws nothing.
    FClipEmpty = rect.Width() <= 0 || rect.Height() <= 0;
    if (FClipEmpty) {
      // The old SDL clip is lifted, and FClipEmpty alone makes the three drawing methods return
      // early.
      SDL_RenderSetClipRect(FHandle->renderer, nullptr);
      return;
    }
    const SDL_Rect sdlRect{rect.Left, rect.Top, rect.Width(), rect.Height()};
    SDL_RenderSetClipRect(FHandle->renderer, &sdlRect);
  }

  [[nodiscard]] TRect ClipRect() const override {
    // Gives back the rectangle exactly as it was set, even an empty one, so a caller can save and
    // restore it.
    if (FClipSet) return FClip;
    return TRect{0, 0, VisibleWidth(), VisibleHeight()};
  }

  void ResetClipRect() override {
    FClipSet = false;
    FClipEmpty = false;
    if (Alive()) SDL_RenderSetClipRect(FHandle->renderer, nullptr);
  }

  [[nodiscard]] std::vector<uint32_t> ReadPixels(const TRect& rect) override {
    std::vector<uint32_t> pixels;
    if (!Alive()) return pixels;
    // Right and Bottom are exclusive, so a rectangle ending exactly at the visible size is
    // accepted. An empty result tells the caller that nothing was read.
    if (rect.Width() <= 0 || rect.Height() <= 0 || rect.Left < 0 || rect.Top < 0 || rect.Right > VisibleWidth() ||
        rect.Bottom > VisibleHeight()) {
      ReportLine("Canvas read-back of " + std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()) + " at " +
                 std::to_string(rect.Left) + "," + std::to_string(rect.Top) + " is outside the target");
      return pixels;
    }
    pixels.resize(static_cast<size_t>(rect.Width()) * static_cast<size_t>(rect.Height()));
    const SDL_Rect sdlRect{rect.Left, rect.Top, rect.Width(), rect.Height()};
    // Each pixel arrives as one 0xAARRGGBB number, in tightly packed rows of width * 4 bytes.
    if (SDL_RenderReadPixels(FHandle->renderer, &sdlRect, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             rect.Width() * 4) != 0) {
      ReportLine(std::string("Canvas read-back failed: ") + SDL_GetError());
      pixels.clear();
    }
    return pixels;
  }

  bool SavePNG(const std::string& path) override {
    const int32_t width = VisibleWidth();
    const int32_t height = VisibleHeight();
    std::vector<uint32_t> pixels = ReadPixels(TRect{0, 0, width, height});
    if (pixels.empty()) return false;
    // The surface borrows the vector's memory without copying it, so pixels must live until the
    // surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    bool saved = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) ReportLine("Screenshot \"" + path + "\" not written: " + SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
  }

  std::unique_ptr<Texture> CreateTexture(const uint8_t* rgba, int32_t width, int32_t height,
                                         int32_t pitchBytes) override {
    // The pitch may exceed width * 4 for rows with padding, but a smaller one would make rows
    // overlap.
    if (!Alive() || rgba == nullptr || width <= 0 || height <= 0 || width > MaxTextureSize() ||
        height > MaxTextureSize() || pitchBytes < width * 4) {
      ReportLine("Texture of " + std::to_string(width) + "x" + std::to_string(height) + " refused");
      return nullptr;
    }
    // RGBA32 names the byte order R, G, B, A in memory on every host.
    SDL_Texture* texture =
        SDL_CreateTexture(FHandle->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
      ReportLine(std::string("Texture not created: ") + SDL_GetError());
      return nullptr;
    }
    // SDL copies the pixels here, so the caller may release its buffer afterwards.
    if (SDL_UpdateTexture(texture, nullptr, rgba, pitchBytes) != 0) {
      ReportLine(std::string("Texture not filled: ") + SDL_GetError());
      SDL_DestroyTexture(texture);
      return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlTexture>(FHandle, texture, width, height);
  }

 private:
  enum class BlendState : uint8_t { Untried, Supported, Refused };

  [[nodiscard]] bool Alive() const { return FHandle->renderer != nullptr; }

  void PushQuadIndices(int base) {
    // Two triangles share the diagonal from top-left to bottom-right. For base 4 the indices are
    // 4, 5, 6 and 4, 6, 7.
    for (int offset : {0, 1, 2, 0, 2, 3}) FIndices.push_back(base + offset);
  }

  // Sets the effect on the texture (or on untextured drawing) and draws the buffered triangles. An effect
  // the renderer refuses is drawn as normal blending from then on, with one line in the log.
  void Draw(SDL_Texture* texture, TBlendingEffect effect) {
    // Values beyond the table share slot 0, which keeps the index in range.
    const size_t slot = static_cast<size_t>(effect) < FBlendState.size() ? static_cast<size_t>(effect) : 0;
    SDL_BlendMode mode = FBlendState[slot] == BlendState::Refused ? SDL_BLENDMODE_BLEND : BlendModeFor(effect);
    auto apply = [&](SDL_BlendMode m) {
      return texture != nullptr ? SDL_SetTextureBlendMode(texture, m) : SDL_SetRenderDrawBlendMode(FHandle->renderer, m);
    };
    // Set on every draw, because the mode stays with the texture and the previous draw may have
    // used another effect.
    if (apply(mode) != 0) {
      ReportLine("Blend effect " + std::to_string(static_cast<int>(effect)) + " is not supported by renderer \"" +
                 FName + "\" (" + SDL_GetError() + "); drawing it with normal blending");
      FBlendState[slot] = BlendState::Refused;
      apply(SDL_BLENDMODE_BLEND);
    } else if (FBlendState[slot] == BlendState::Untried) {
      FBlendState[slot] = BlendState::Supported;
    }
    // SDL copies the vertices when it queues the geometry, so the buffers can be refilled straight
    // after. Only the first failure is reported.
    if (SDL_RenderGeometry(FHandle->renderer, texture, FVertices.data(), static_cast<int>(FVertices.size()),
                           FIndices.data(), static_cast<int>(FIndices.size())) != 0 &&
        !FGeometryErrorLogged) {
      ReportLine(std::string("Canvas drawing failed: ") + SDL_GetError());
      FGeometryErrorLogged = true;
    }
  }

  std::shared_ptr<TRendererHandle> FHandle;
  std::unique_ptr<Window> FOwnedWindow;
  SDL_Texture* FTarget = nullptr;
  std::string FName = "unknown";
  int32_t FRendererLimit = kUnlimitedTextureSize;
  // 0 means no limit beyond the renderer's.
  int32_t FLimit = 0;
  // Indexed by the effect's number. Once a slot is Refused, it stays so for the life of the
  // canvas.
  std::array<BlendState, 256> FBlendState{};
  // Holds a meaningful rectangle only while FClipSet is true.
  TRect FClip;
  bool FClipSet = false;
  bool FClipEmpty = false;
  bool FRepeatRefusalLogged = false;
  bool FGeometryErrorLogged = false;
  std::vector<SDL_Vertex> FVertices;
  std::vector<int> FIndices;
  std::vector<TSpan> FSpansU;
  std::vector<TSpan> FSpansV;
};

}  // namespace

std::unique_ptr<Canvas> Canvas::ForWindow(Window& window, std::string* error) {
  if (!window.OpenRenderer("", false, error)) return nullptr;
  // No owned window is passed, so the window's lifetime remains the caller's business.
  return std::make_unique<SdlCanvas>(window.RendererHandle(), nullptr);
}

std::unique_ptr<Canvas> Canvas::Offscreen(int32_t width, int32_t height, std::string* error, bool preferOpenGL) {
  return OffscreenOn(preferOpenGL ? "opengl" : "", width, height, error);
}

std::unique_ptr<Canvas> Canvas::OffscreenOn(const std::string& driver, int32_t width, int32_t height,
                                            std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, "off-screen canvas of " + std::to_string(width) + "x" + std::to_string(height) + " refused");
    return nullptr;
  }
  TWindowOptions options;
  options.title = "off-screen canvas";
  options.width = width;
  options.height = height;
  // The window exists only to carry the renderer; pictures go to the target texture made below.
  options.hidden = true;
  std::unique_ptr<Window> window = Window::Create(options, error);
  if (!window || !window->OpenRenderer(driver, true, error)) return nullptr;
  std::shared_ptr<TRendererHandle> handle = window->RendererHandle();
  // The canvas takes over the window, so releasing the canvas also closes it.
  auto canvas = std::make_unique<SdlCanvas>(std::move(handle), std::move(window));
  // If this fails, the canvas goes out of scope and takes the hidden window with it.
  if (!canvas->MakeTarget(width, height, error)) return nullptr;
  return canvas;
}

}  // namespace orvane::platform
