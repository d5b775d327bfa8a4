#include "board/path_search.h"

#include <algorithm>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/walkers.h"
#include "engine/sprites/sprite_engine.h"

namespace orvane {

TBoardPieceQueries BoardPieceQueries;

void ResetBoardPieceQueries() { BoardPieceQueries = TBoardPieceQueries{}; }

bool PieceCatAt(int32_t x, int32_t y) { return BoardPieceQueries.IsCatAt != nullptr && BoardPieceQueries.IsCatAt(x, y); }
bool PieceCagedNestlingAt(int32_t x, int32_t y) {
  return BoardPieceQueries.IsCagedNestlingAt != nullptr && BoardPieceQueries.IsCagedNestlingAt(x, y);
}
int32_t PieceBonusStatusAt(int32_t x, int32_t y) {
  return BoardPieceQueries.BonusStatusAt != nullptr ? BoardPieceQueries.BonusStatusAt(x, y) : -1;
}
bool PieceKeyAt(int32_t x, int32_t y) { return BoardPieceQueries.IsKeyAt != nullptr && BoardPieceQueries.IsKeyAt(x, y); }
int32_t GetWallStrength(int32_t x, int32_t y) {
  return BoardPieceQueries.WallStrengthAt != nullptr ? BoardPieceQueries.WallStrengthAt(x, y) : 0;
}
bool PieceGateClosedAt(int32_t x, int32_t y) {
  return BoardPieceQueries.IsGateClosedAt != nullptr && BoardPieceQueries.IsGateClosedAt(x, y);
}
bool PieceBossCell(int32_t x, int32_t y) {
  return BoardPieceQueries.IsBossCell != nullptr && BoardPieceQueries.IsBossCell(x, y);
}
int32_t PieceDraggedBonusKind() {
  return BoardPieceQueries.DraggedBonusKind != nullptr ? BoardPieceQueries.DraggedBonusKind() : 0;
}
bool PieceKeyDragged() { return BoardPieceQueries.IsKeyDragged != nullptr && BoardPieceQueries.IsKeyDragged(); }

namespace {

constexpr int32_t kHamburgerBonusKind = 5;

int32_t& At(TPathField& field, TCoord2 c) { return field[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]; }

TCoord2 Neighbour(TCoord2 c, int32_t k) {
  const TCoord2 step = BoardDirections[static_cast<size_t>(k)];
  return TCoord2{c.x + step.x, c.y + step.y};
}

// The direction that undoes a step in direction k (up and down, right and left).
constexpr int32_t Opposite(int32_t k) { return (k + 1) % 4 + 1; }

bool IsArrowValue(int32_t value) { return value <= PathArrowCell(1) && value >= PathArrowCell(4); }

// The playable cells of one wave, without allocation.
struct TFrontier {
  std::array<TCoord2, PathMaxFrontier> Cells;
  int32_t Count = 0;
  void Push(TCoord2 c) {
    if (Count < PathMaxFrontier) Cells[static_cast<size_t>(Count++)] = c;
  }
};

int32_t CellBlock(int32_t x, int32_t y) {
  int32_t value = PathFree;
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (cell == nullptr || !cell->Visible()) {
    value = PathBlocked;
  } else if (cell->Arrow() >= 1 && cell->Arrow() <= 4) {
    value = PathArrowCell(cell->Arrow());
  }
  // A hidden bird (an egg not yet hatched) and a small bound bird can be walked over.
  if (const TBirdSprite* bird = BirdSpriteAt(x, y); bird != nullptr && bird->Visible() && !bird->SmallBounded())
    value = PathBlocked;
  if (PieceCatAt(x, y)) value = PathBlocked;
  if (PieceCagedNestlingAt(x, y)) value = PathBlocked;
  if (PieceBonusStatusAt(x, y) == 0) value = PathBlocked;
  if (GetWallStrength(x, y) > 0) value = PathBlocked;
  if (BoardPieceQueries.GateBlocksPathAt != nullptr && BoardPieceQueries.GateBlocksPathAt(x, y)) value = PathBlocked;
  if (PieceBossCell(x, y)) value = PathBlocked;
  return value;
}

}  // namespace

void BuildPathField(TPathField& field, TCoord2 target) {
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      field[static_cast<size_t>(x)][static_cast<size_t>(y)] = InPlayArea(x, y) ? CellBlock(x, y) : PathBlocked;
    }
  }
  // A walker's end cell is taken even while it is still empty.
  ForEachMovingPiece<TMovedBirdSprite>([&](const TMovedBirdSprite& walker) {
    if (walker.Killed() || walker.isDead() || walker.FMovePath.empty()) return;
    const TCoord2 end = walker.FMovePath.back();
    if (InPlayArea(end)) At(field, end) = PathBlocked;
  });
  if (!InPlayArea(target)) return;
  int32_t& t = At(field, target);
  if (IsArrowValue(t)) {
    t = PathArrowTarget(PathArrowCell(0) - t);
    return;
  }
  const bool feedsBoss = PieceDraggedBonusKind() == kHamburgerBonusKind && BoardPieceQueries.IsBossTarget != nullptr &&
                         BoardPieceQueries.IsBossTarget(target.x, target.y);
  const bool opensCage = PieceKeyDragged() && PieceCagedNestlingAt(target.x, target.y);
  if (t == PathFree || feedsBoss || opensCage) t = PathTarget;
}

void ReversePath(TCoords2Array& path) { std::reverse(path.begin(), path.end()); }

void FindPath(TCoord2 Start, TCoord2 Target, TAlgPathResult& Result) {
  Result.PathWasFind = false;
  Result.Path.clear();
  // A piece on the border could never be traced back to: the search would read outside its field.
  if (!InPlayArea(Start) || !InPlayArea(Target)) return;

  TPathField field;
  BuildPathField(field, Target);
  At(field, Start) = 0;

  TFrontier frontierA;
  TFrontier frontierB;
  TFrontier* frontier = &frontierA;
  TFrontier* next = &frontierB;
  frontier->Push(Start);
  int32_t wave = 1;
  bool reached = false;
  for (int32_t pass = 0; pass < PathMaxPasses && !reached; ++pass) {
    for (int32_t i = frontier->Count - 1; i >= 0 && !reached; --i) {
      const TCoord2 c = frontier->Cells[static_cast<size_t>(i)];
      for (int32_t k = 1; k <= 4; ++k) {
        const TCoord2 n = Neighbour(c, k);
        int32_t& value = At(field, n);  // c is playable, so n is at worst a border cell of the field
        if (value == PathFree || value == PathArrowCell(k)) {
          value = wave;
          next->Push(n);
        } else if (value == PathTarget || value == PathArrowTarget(k)) {
          reached = true;
          break;
        }
      }
    }
    if (reached) break;
    ++wave;
    std::swap(frontier, next);
    next->Count = 0;
  }
  if (!reached) return;

  // Trace back by wave numbers, keeping the last direction while it fits. An arrow cell is left only
  // towards the side it was entered from, so the walked path obeys the arrow too.
  auto arrowOf = [](TCoord2 c) {
    const TLevelSprite* cell = LevelSpriteAt(c.x, c.y);
    return cell != nullptr && cell->Arrow() >= 1 && cell->Arrow() <= 4 ? cell->Arrow() : 0;
  };
  TCoord2 current = Target;
  int32_t counter = wave;
  int32_t d = 1;
  Result.Path.push_back(current);
  while (At(field, current) != 0) {
    const int32_t arrow = arrowOf(current);
    auto possible = [&](int32_t k) {
      const TCoord2 n = Neighbour(current, k);
      if (!InPlayArea(n) || counter == 0 || At(field, n) != counter - 1) return false;
      // Stepping back in direction k means the forward step went the opposite way.
      if (arrow != 0 && k != Opposite(arrow)) return false;
      return true;
    };
    int32_t step = 0;
    if (possible(d)) {
      step = d;
    } else {
      for (int32_t k = 1; k <= 4 && step == 0; ++k) {
        if (k != d && possible(k)) step = k;
      }
    }
    if (step == 0) {
      Result.Path.clear();
      return;
    }
    d = step;
    --counter;
    current = Neighbour(current, d);
    Result.Path.push_back(current);
  }
  ReversePath(Result.Path);
  Result.PathWasFind = true;
}

}  // namespace orvane
