// The board build: lays a level's cells out over the location by the location's layout kind, creates
// one cell sprite per existing cell and lets every piece family create its sprite for that cell.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class TArchive;
}
struct TLocationOptions;

// A board cell. Lives in the scene engine from the build to the teardown; its light sprite is a
// companion drawn by it (manual render) and marked dead with it.
class TLevelSprite : public TAnimatedSprite {
 public:
  explicit TLevelSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  // Highlight decay, then the bobbing of water, river and train cells.
  void DoMove(float MoveCount) override;
  // The cell, then its light sprite over it.
  void DoDraw() override;
  // `Center` from the position, the pattern and the location's centres and scale.
  void UpdateCenter();

  int32_t pX = 0;
  int32_t pY = 0;
  TAnimatedSprite* FLightSprite = nullptr;
  float FLightLevel = 0.0f;
  int32_t FArrow = 0;
  int32_t FKind = 0;
  TPoint2 FStartPos;
  TPoint2 FCenter;
  double FTimecounter = 0.0;
  TPoint2 FAnimPosOffset;
  // The layout's pattern P before truncation (fractional on the roofs); its rounding picks the centre.
  float FPattern = 0.0f;

  [[nodiscard]] int32_t Arrow() const { return FArrow; }
  [[nodiscard]] int32_t Kind() const { return FKind; }
  [[nodiscard]] TPoint2 Center() const { return FCenter; }
};

// The centre of pattern `pattern` of the location, in unscaled pattern units: the last entry when the
// list is too short, (0, 0) when it is empty.
[[nodiscard]] TPoint2 MapCentreOf(const TLocationOptions& options, int32_t pattern);

// Lays out LevelData's board over LocationOptions in the scene engine. The grids must be empty.
void BuildBoard();
// Reads level record `name` of `levels` into LevelData, then BuildBoard().
void BuildLevel(std::string_view name, const platform::TArchive& levels);

// Marks every cell sprite and its light sprite dead and empties LevelSprites.
void ClearLevelSprites();

}  // namespace orvane
