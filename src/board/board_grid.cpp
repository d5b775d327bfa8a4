/*
 * Defines the shared layers of piece sprites, which start out empty, with bounds-checked lookups
 * for two of them and a common reset.
 */
#include "board/board_grid.h"

namespace orvane {

TBoardLayer<TLevelSprite> LevelSprites{};
TBoardLayer<TBirdSprite> BirdSprites{};
TBoardLayer<TCatSprite> CatSprites{};
TBoardLayer<TNestlingSprite> NestlingSprites{};
TBoardLayer<TKeySprite> KeySprites{};
TBoardLayer<TBonusSprite> BonusSprites{};
TBoardLayer<TWallSprite> WallSprites{};
TBoardLayer<TGateSprite> GateSprites{};

TLevelSprite* LevelSpriteAt(int32_t x, int32_t y) { return InGrid(x, y) ? LevelSprites[x][y] : nullptr; }
TBirdSprite* BirdSpriteAt(int32_t x, int32_t y) { return InGrid(x, y) ? BirdSprites[x][y] : nullptr; }

// Mark the sprites dead before this call, as the grid no longer leads to them afterwards.
void ClearBoardGrids() {
  LevelSprites = {};
  BirdSprites = {};
  CatSprites = {};
  NestlingSprites = {};
  KeySprites = {};
  BonusSprites = {};
  WallSprites = {};
  GateSprites = {};
}

}  // namespace orvane
