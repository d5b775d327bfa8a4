// The sprite engine: the root of a sprite tree, with the visible window, the view offset, the list of
// sprites marked dead and the picture list and canvas its sprites draw with. Also the scene engine.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sprites/sprite.h"

namespace orvane {

namespace platform {
class Canvas;
class TImageList;
}  // namespace platform

// Owns the whole tree below it; freeing the engine frees every sprite of it (the children are freed
// before anything else of the engine goes, so their destructors still find the dead list).
// The picture list and the canvas are borrowed: they must outlive the engine's last draw pass.
class TSpriteEngine : public TSprite {
 public:
  // An empty engine: visible window 800 x 600 at (-2000, -150), view offset 0, zoom 1, no pictures and
  // no canvas (sprites then draw nothing).
  TSpriteEngine();
  ~TSpriteEngine() override;

  // The draw pass of the whole tree; DrawCount() counts the sprites drawn in it.
  void Draw() override;
  // Frees every sprite marked dead (the last marked first) with its subtree. The frame loop runs it after
  // each draw pass; never call it from inside a pass.
  void Purge();

  // Number of live sprites whose engine this is.
  [[nodiscard]] int32_t AllCount() const { return FAllCount; }
  // Sprites drawn by the last draw pass.
  [[nodiscard]] int32_t DrawCount() const { return FDrawCount; }
  // Sprites marked dead since the last purge, in marking order.
  [[nodiscard]] const std::vector<TSprite*>& DeadList() const { return FDeadList; }

  // The view offset of the whole tree, subtracted (truncated) from every sprite position when drawn.
  [[nodiscard]] float ViewX() const { return FViewX; }
  [[nodiscard]] float ViewY() const { return FViewY; }
  void SetViewX(float Value) { FViewX = Value; }
  void SetViewY(float Value) { FViewY = Value; }
  // The visible window of the culling test, in pixels.
  [[nodiscard]] int32_t VisibleLeft() const { return FVisibleLeft; }
  [[nodiscard]] int32_t VisibleTop() const { return FVisibleTop; }
  [[nodiscard]] int32_t VisibleWidth() const { return FVisibleWidth; }
  [[nodiscard]] int32_t VisibleHeight() const { return FVisibleHeight; }
  void SetVisibleLeft(int32_t Value) { FVisibleLeft = Value; }
  void SetVisibleTop(int32_t Value) { FVisibleTop = Value; }
  void SetVisibleWidth(int32_t Value) { FVisibleWidth = Value; }
  void SetVisibleHeight(int32_t Value) { FVisibleHeight = Value; }
  // Zoom of positions and of sizes; writing sets both.
  [[nodiscard]] float Zoom() const { return FZoom; }
  [[nodiscard]] float SizeZoom() const { return FSizeZoom; }
  void WriteZoom(float Value) { FZoom = Value; FSizeZoom = Value; }

  // Where sprites look up their pictures by name (nullptr: none; names then resolve to nothing).
  [[nodiscard]] platform::TImageList* Images() const { return FImages; }
  void SetImages(platform::TImageList* Value) { FImages = Value; }
  // Where sprites draw (nullptr: nothing is drawn).
  [[nodiscard]] platform::Canvas* Canvas() const { return FCanvas; }
  void SetCanvas(platform::Canvas* Value) { FCanvas = Value; }

 private:
  friend class TSprite;
  int32_t FAllCount = 0;
  std::vector<TSprite*> FDeadList;
  int32_t FDrawCount = 0;
  float FViewX = 0.0f;
  float FViewY = 0.0f;
  int32_t FVisibleLeft = -2000;
  int32_t FVisibleTop = -150;
  int32_t FVisibleWidth = 800;
  int32_t FVisibleHeight = 600;
  platform::TImageList* FImages = nullptr;
  platform::Canvas* FCanvas = nullptr;
  float FZoom = 1.0f;
  float FSizeZoom = 1.0f;
};

// The game's scene engine: every scene's sprites live below it. nullptr until CreateSceneEngine.
extern TSpriteEngine* SceneEngine;
// Makes a fresh scene engine (freeing any previous one with its tree) over the given pictures and canvas.
TSpriteEngine* CreateSceneEngine(platform::TImageList* Images, platform::Canvas* Canvas);
// Frees the scene engine and its tree; SceneEngine becomes nullptr.
void FreeSceneEngine();

}  // namespace orvane
