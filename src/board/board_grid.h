// The board's grid: the 18 x 18 layers of piece sprites indexed [x][y], the map and object codes of a
// level, the four board directions and the bounds of the playable area. Plain data and small tests.
#pragma once
#include <array>
#include <cstdint>

#include "engine/coords.h"
#include "shell/level_data.h"

namespace orvane {

class TLevelSprite;
class TBirdSprite;
// The piece classes of the cats, nestlings, keys, bonuses, walls and gates are defined by their own
// modules; the grids only hold pointers to them.
class TCatSprite;
class TNestlingSprite;
class TKeySprite;
class TBonusSprite;
class TWallSprite;
class TGateSprite;

// Cells 1..16 are playable; rows and columns 0 and 17 are a border that never holds a piece.
inline constexpr int32_t BoardFirstCell = 1;
inline constexpr int32_t BoardLastCell = 16;

template <class T>
using TBoardLayer = std::array<std::array<T*, LevelGridSize>, LevelGridSize>;  // [x][y]

// Every existing cell has one sprite in each layer from the build to the teardown; a piece is on a cell
// exactly while that layer's sprite is visible. Empty (nullptr) where the map code is 0.
extern TBoardLayer<TLevelSprite> LevelSprites;
extern TBoardLayer<TBirdSprite> BirdSprites;
extern TBoardLayer<TCatSprite> CatSprites;
extern TBoardLayer<TNestlingSprite> NestlingSprites;
extern TBoardLayer<TKeySprite> KeySprites;
extern TBoardLayer<TBonusSprite> BonusSprites;
extern TBoardLayer<TWallSprite> WallSprites;
extern TBoardLayer<TGateSprite> GateSprites;

// Directions 1 up, 2 right, 3 down, 4 left: the neighbour order of every search on the board.
inline constexpr std::array<TCoord2, 5> BoardDirections{{{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// Z of the pieces on a cell relative to the cell sprite's Z (which is 5 x its row).
inline constexpr int32_t CellZStep = 5;
inline constexpr int32_t EggZOffset = 1;
inline constexpr int32_t BirdZOffset = 3;
inline constexpr int32_t WallZOffset = 4;
inline constexpr int32_t OpenGateZOffset = 0;
inline constexpr int32_t ClosedGateZOffset = 4;

// --- Map codes -----------------------------------------------------------------------------------------
[[nodiscard]] constexpr bool IsExistingCellCode(int32_t code) { return code > 0; }
// Arrow k (code 20 + k) can be entered only by a step in direction k.
[[nodiscard]] constexpr bool IsArrowCode(int32_t code) { return code >= 21 && code <= 24; }
[[nodiscard]] constexpr bool IsOpenGateCode(int32_t code) { return code >= 31 && code <= 39; }
[[nodiscard]] constexpr bool IsClosedGateCode(int32_t code) { return code >= 41 && code <= 49; }
// River only: 1 a solid cell, 2 a floating one.
inline constexpr int32_t RiverSolidCode = 1;
inline constexpr int32_t RiverFloatingCode = 2;

// --- Object codes -------------------------------------------------------------------------------------
inline constexpr int32_t CrowKind = 9;
inline constexpr int32_t RandomBoundBirdCode = 98;
inline constexpr int32_t RandomBirdCode = 99;
[[nodiscard]] constexpr bool IsBirdColour(int32_t kind) { return kind >= 1 && kind <= 6; }
// 1..6 a bird of that colour, 9 a crow.
[[nodiscard]] constexpr bool IsFreeBirdCode(int32_t code) { return IsBirdColour(code) || code == CrowKind; }
// 10 + kind: a bound bird (19 a bound crow). 10, 17 and 18 would name kinds 0, 7 and 8, which no bird
// has, so they hold no bird.
[[nodiscard]] constexpr bool IsBoundBirdCode(int32_t code) { return IsFreeBirdCode(code - 10); }
[[nodiscard]] constexpr bool IsCatCode(int32_t code) { return code >= 21 && code <= 25; }
[[nodiscard]] constexpr bool IsBonusCode(int32_t code) { return code >= 41 && code <= 44; }
inline constexpr int32_t HamburgerCode = 45;
[[nodiscard]] constexpr bool IsWallCode(int32_t code) { return code == 51 || code == 52; }
[[nodiscard]] constexpr bool IsNestlingCode(int32_t code) { return code >= 61 && code <= 63; }
inline constexpr int32_t KeyCode = 71;

// True for a cell of the playable area 1..16 on both axes.
[[nodiscard]] constexpr bool InPlayArea(int32_t x, int32_t y) {
  return x >= BoardFirstCell && x <= BoardLastCell && y >= BoardFirstCell && y <= BoardLastCell;
}
[[nodiscard]] constexpr bool InPlayArea(TCoord2 cell) { return InPlayArea(cell.x, cell.y); }
// True for any index of the 18 x 18 grids (the border included).
[[nodiscard]] constexpr bool InGrid(int32_t x, int32_t y) {
  return x >= 0 && x < LevelGridSize && y >= 0 && y < LevelGridSize;
}

// The layer sprites of a cell, or nullptr outside the grid.
[[nodiscard]] TLevelSprite* LevelSpriteAt(int32_t x, int32_t y);
[[nodiscard]] TBirdSprite* BirdSpriteAt(int32_t x, int32_t y);

// Empties every layer (the references only; the sprites belong to the scene engine).
void ClearBoardGrids();

}  // namespace orvane
