// The trail shown while a bird, bonus or key is dragged: one particle system whose emitters lie every
// 5 units along the path the piece would walk to the hovered cell, rebuilt when the hovered cell
// changes or a match changed the board.
#pragma once
#include <cstdint>
#include <vector>

#include "board/path_search.h"
#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

class TXParticleSystem;

// The holder of the trail: no picture, Z 2999, created once at the end of the start-up load. Owns
// FFx (killed with it, or by ClearPathPreview).
class TShowPathFx_Niull_Sprite : public TAnimatedSprite {
 public:
  explicit TShowPathFx_Niull_Sprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TShowPathFx_Niull_Sprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  TXParticleSystem* FFx = nullptr;
};

// What the preview asks of the bonus and key drags (built later); unfilled means "nothing dragged".
struct TPathPreviewHooks {
  TCoord2 (*DraggedBonusCell)() = nullptr;  // (-1, -1) when no bonus is dragged
  TCoord2 (*DraggedKeyCell)() = nullptr;
};
extern TPathPreviewHooks PathPreviewHooks;

extern TShowPathFx_Niull_Sprite* ShowPathFx;
extern TAlgPathResult ShowPathResult;
// The cell the trail was last built for, (-1, -1) when none.
extern TCoord2 PathPreviewCell;
extern std::vector<TPoint> PathEmitterPoints;

// Creates ShowPathFx in the scene engine (LoadingHooks.CreatePathPreview).
void CreatePathPreview();
// Kills the trail, forgets the points and the path; PathPreviewCell := (-1, -1).
void ClearPathPreview();
// Once per process step of a level, after the move and before the board input.
void UpdatePathPreview();
// The emitter points of a path into `points` (cleared first; its storage is reused).
void BuildPathEmitterPoints(const TAlgPathResult& path, std::vector<TPoint>& points);
// The level's teardown: no trail survives, and the dirty flag is cleared.
void TearDownPathPreview();
// Fills LoadingHooks.CreatePathPreview and the board input's preview entries.
void RegisterPathPreview();

}  // namespace orvane
