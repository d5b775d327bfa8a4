// The sprite engine: draw pass bookkeeping, the purge of dead sprites and the scene engine.
#include "engine/sprites/sprite_engine.h"

#include <memory>

namespace orvane {

TSpriteEngine* SceneEngine = nullptr;

namespace {
std::unique_ptr<TSpriteEngine>& SceneEngineHolder() {
  static std::unique_ptr<TSpriteEngine> holder;
  return holder;
}
}  // namespace

TSpriteEngine::TSpriteEngine() : TSprite(nullptr) {
  // Marking many sprites dead in one frame should not grow the list in the middle of a scene.
  FDeadList.reserve(256);
}

TSpriteEngine::~TSpriteEngine() {
  // The tree goes first, while the dead list and the counters it reports to still exist.
  Clear();
}

void TSpriteEngine::Draw() {
  FDrawCount = 0;
  TSprite::Draw();
}

void TSpriteEngine::Purge() {
  // A sprite leaves the dead list in its destructor, and so does every dead descendant freed with it.
  while (!FDeadList.empty()) delete FDeadList.back();
}

TSpriteEngine* CreateSceneEngine(platform::TImageList* Images, platform::Canvas* Canvas) {
  FreeSceneEngine();
  auto engine = std::make_unique<TSpriteEngine>();
  engine->SetImages(Images);
  engine->SetCanvas(Canvas);
  SceneEngine = engine.get();
  SceneEngineHolder() = std::move(engine);
  return SceneEngine;
}

void FreeSceneEngine() {
  SceneEngine = nullptr;
  SceneEngineHolder().reset();
}

}  // namespace orvane
