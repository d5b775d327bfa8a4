// The board's standing invariants, checked after every step of the random and whole-level plays.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/boss_cat.h"
#include "board/nestlings.h"
#include "board/path_search.h"
#include "shell/level_data.h"

namespace orvane::testing {

// One sprite per existing cell and layer, none elsewhere and none shared; a visible bird is a free kind,
// never on a wall, a key, a caged nestling or the boss.
inline void CheckBoardWhole(const char* when) {
  std::vector<const void*> seen;
  seen.reserve(2 * LevelGridSize * LevelGridSize);
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      const TLevelSprite* cell = LevelSprites[x][y];
      const TBirdSprite* bird = BirdSprites[x][y];
      const bool exists = InPlayArea(x, y) && IsExistingCellCode(LevelData.Map[x][y]);
      ASSERT_EQ(cell != nullptr, exists) << when << " cell " << x << "," << y;
      ASSERT_EQ(bird != nullptr, exists) << when << " bird " << x << "," << y;
      if (!exists) continue;
      ASSERT_FALSE(bird->isDead()) << when;
      seen.push_back(bird);
      seen.push_back(cell);
      if (!bird->Visible()) continue;
      ASSERT_TRUE(IsFreeBirdCode(bird->Kind())) << when << " kind " << bird->Kind() << " at " << x << "," << y;
      ASSERT_EQ(GetWallStrength(x, y), 0) << when << " bird on a wall at " << x << "," << y;
      ASSERT_FALSE(IsKeyAt(x, y)) << when << " bird on a key at " << x << "," << y;
      ASSERT_FALSE(IsNestlingAt(x, y)) << when << " bird on a caged nestling at " << x << "," << y;
      ASSERT_FALSE(IsBossCell(x, y)) << when << " bird on the boss at " << x << "," << y;
    }
  }
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << when << ": a sprite serves two cells";
}

}  // namespace orvane::testing
