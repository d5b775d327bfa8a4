#include "board/match_search.h"

#include <algorithm>

#include "board/bird_sprites.h"
#include "board/board_grid.h"
#include "board/path_search.h"
#include "shell/scene_table.h"

namespace orvane {

namespace {

int32_t& At(TKindField& field, TCoord2 c) { return field[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]; }
int32_t At(const TKindField& field, TCoord2 c) { return field[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]; }

TCoord2 Neighbour(TCoord2 c, int32_t k) {
  const TCoord2 step = BoardDirections[static_cast<size_t>(k)];
  return TCoord2{c.x + step.x, c.y + step.y};
}

// Codes that can stand in a group without being of its colour (the hamburger never does).
bool IsJoiningBonus(int32_t value) { return value >= 41 && value <= 49; }

// A free bird of colour 1..6 on `c` as the cat test counts it: the kind from the field (so a bird taken by
// an earlier cat no longer counts), the bound state from the sprite.
int32_t CatcherKind(TCoord2 c, int32_t mode, const TKindField& field) {
  if (!InPlayArea(c)) return 0;
  const int32_t kind = At(field, c);
  if (!IsBirdColour(kind)) return 0;
  const TBirdSprite* bird = BirdSpriteAt(c.x, c.y);
  if (bird == nullptr || !bird->Visible()) return 0;
  if (mode == 0 && bird->Bounded()) return 0;
  return kind;
}

// Floods from `start` (already zeroed and in `group`); `joins` decides each neighbour and whether it is
// zeroed when it joins.
template <class Joins>
void Flood(TKindField& field, TCoord2 start, int32_t kind, TBirdsMatchedGroups& group, Joins joins) {
  std::vector<TCoord2> frontier{start};
  std::vector<TCoord2> next;
  auto holds = [&](TCoord2 c) {
    return std::any_of(group.Group.begin(), group.Group.end(),
                       [&](const TBirdForDestroy& m) { return m.pX == c.x && m.pY == c.y; });
  };
  while (!frontier.empty()) {
    for (auto it = frontier.rbegin(); it != frontier.rend(); ++it) {
      for (int32_t k = 1; k <= 4; ++k) {
        const TCoord2 n = Neighbour(*it, k);
        if (!InGrid(n.x, n.y)) continue;
        int32_t& value = At(field, n);
        bool zero = false;
        if (!joins(value, zero) || (!zero && holds(n))) continue;
        if (zero) value = 0;
        group.Group.push_back(TBirdForDestroy{n.x, n.y, kind});
        next.push_back(n);
      }
    }
    frontier.swap(next);
    next.clear();
  }
}

}  // namespace

int32_t BirdsToCatchCat(int32_t kind) {
  switch (kind) {
    case 21: return 4;
    case 23: return 3;
    case 22:
    case 24:
    case 25: return 2;
    default: return 0;
  }
}

bool CoordInArray(TCoord2 cell, const std::vector<TCoord2>& list) {
  return std::find(list.begin(), list.end(), cell) != list.end();
}

void BuildKindField(TKindField& field) {
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      int32_t value = 0;
      if (InPlayArea(x, y)) {
        if (const TBirdSprite* bird = BirdSpriteAt(x, y); bird != nullptr && bird->Visible() && !bird->SmallBounded())
          value = bird->Kind();
        if (BoardPieceQueries.CatMatchKind != nullptr) {
          if (const int32_t cat = BoardPieceQueries.CatMatchKind(x, y); IsCatCode(cat)) value = cat;
        }
        if (BoardPieceQueries.BonusMatchCode != nullptr) {
          if (const int32_t bonus = BoardPieceQueries.BonusMatchCode(x, y); IsBonusCode(bonus)) value = bonus;
        }
      }
      field[static_cast<size_t>(x)][static_cast<size_t>(y)] = value;
    }
  }
}

std::vector<TCoord2> CollectCatNeighbours(TCoord2 cat, int32_t mode, const TKindField& field) {
  std::vector<TCoord2> best;
  for (int32_t d = 1; d <= 4; ++d) {
    const TCoord2 first = Neighbour(cat, d);
    const int32_t kind = CatcherKind(first, mode, field);
    if (kind == 0) continue;
    std::vector<TCoord2> list{first};
    for (int32_t e = 1; e <= 4; ++e) {
      const TCoord2 other = Neighbour(cat, e);
      if (e != d && CatcherKind(other, mode, field) == kind) list.push_back(other);
    }
    if (list.size() > best.size()) best = std::move(list);
  }
  return best;
}

void FindMatches(TMatchResult& Result) {
  Result.MatchWasDone = false;
  Result.BirdsGroups.clear();
  Result.Cats.clear();
  if (AskScene(SceneTable.IsResultPanelOpen)) return;

  TKindField field;
  BuildKindField(field);

  // Cats first: the birds that catch one are taken out of the field and form no group.
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const int32_t kind = field[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!IsCatCode(kind)) continue;
      const std::vector<TCoord2> birds = CollectCatNeighbours(TCoord2{x, y}, 0, field);
      if (static_cast<int32_t>(birds.size()) < BirdsToCatchCat(kind)) continue;
      TMatchedCat cat{x, y, kind, {}};
      for (size_t i = 0; i < cat.birds.size(); ++i) cat.birds[i] = i < birds.size() ? birds[i] : TCoord2{-1, -1};
      Result.Cats.push_back(cat);
      field[static_cast<size_t>(x)][static_cast<size_t>(y)] = 0;
      for (const TCoord2 b : birds) At(field, b) = 0;
    }
  }

  // Birds of one colour; a bonus joins without being used up, so it may also lie in a later group.
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const int32_t k = field[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!IsBirdColour(k)) continue;
      TBirdsMatchedGroups group;
      group.Group.push_back(TBirdForDestroy{x, y, k});
      field[static_cast<size_t>(x)][static_cast<size_t>(y)] = 0;
      Flood(field, TCoord2{x, y}, k, group, [k](int32_t value, bool& zero) {
        zero = value == k;
        return value == k || IsJoiningBonus(value);
      });
      if (static_cast<int32_t>(group.Group.size()) < MinGroupSize) continue;
      Result.BirdsGroups.push_back(std::move(group));
      Result.MatchWasDone = true;
    }
  }

  // Bonuses that touch each other without a bird group.
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const int32_t k = field[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!IsJoiningBonus(k)) continue;
      TBirdsMatchedGroups group;
      group.Group.push_back(TBirdForDestroy{x, y, k});
      field[static_cast<size_t>(x)][static_cast<size_t>(y)] = 0;
      Flood(field, TCoord2{x, y}, k, group, [](int32_t value, bool& zero) {
        zero = IsBonusCode(value);
        return zero;
      });
      if (static_cast<int32_t>(group.Group.size()) < MinGroupSize) continue;
      Result.BirdsGroups.push_back(std::move(group));
      Result.MatchWasDone = true;
    }
  }
}

}  // namespace orvane
