/*
 * Carries out the board's part of a turn's end: what was laid earlier hatches or grows, then new
 * eggs, bound birds, crows and walls are placed on free cells, with a loss test for a full board
 * along the way. RegisterTurnEnd hands these steps to the hooks of the board, destruction and
 * level-flow modules, which call them from there. The generation steps share FreeCells: each
 * refills it, shuffles it and takes cells from the front, so pieces placed by an earlier step are
 * left out. Birds are not created here; the bird sprite already belonging to a cell is given a new
 * role.
 */
#include "board/turn_end.h"

#include <algorithm>
#include <string>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/destruction.h"
#include "board/path_search.h"
#include "board/level_flow.h"
#include "board/level_outcome.h"
#include "board/path_preview.h"
#include "board/walls_gates.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "shell/level_data.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"

namespace orvane {

// Entries may stay null, and each use in this file tests for that: an unfilled question answers no
// and an unfilled step is skipped.
TTurnEndHooks TurnEndHooks;

namespace {

// Length of one kind's idle run; in the shared bird picture kind 3 therefore starts at frame 16 *
// 2 = 32.
constexpr int32_t kBirdFrames = 16;

// The free-cell list of the generation steps; kept between turns so a turn end allocates nothing.
TArrayOfCoord2 FreeCells;

bool Ask(bool (*query)(int32_t, int32_t), int32_t x, int32_t y) { return query != nullptr && query(x, y); }

bool NotTargeted(TCoord2 cell) { return IsCellNotTargeted(cell); }
bool NotTargetedByBirdsOrCats(TCoord2 cell) { return IsCellNotTargetedByBirdsOrCats(cell); }

bool CatOrDroppingCatAt(int32_t x, int32_t y) { return PieceCatAt(x, y) || Ask(TurnEndHooks.IsCatDroppingAt, x, y); }
bool BonusAt(int32_t x, int32_t y) { return PieceBonusStatusAt(x, y) >= 0; }

void Run(void (*step)()) {
  if (step != nullptr) step();
}

void PlayEffect(int32_t index) { SoundFxCommand(msg_Start, index, false, GameOptions.SoundFxVolume, 1.0f); }

// A hidden cell is treated like a missing one, so callers need only a null test to know whether
// the cell takes part in the level.
const TLevelSprite* VisibleCell(int32_t x, int32_t y) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  return cell != nullptr && cell->Visible() ? cell : nullptr;
}

// A bird, an egg, a wall (small too), a cat, a nestling, a key or a bonus, or the boss, holds the cell.
bool CellHoldsPiece(int32_t x, int32_t y) {
  const TBirdSprite* bird = BirdSpriteAt(x, y);
  // An egg's bird is hidden until it hatches, so visibility alone would report its cell as empty.
  if (bird != nullptr && (bird->Visible() || bird->FEgg)) return true;
  if (IsWallAt(x, y)) return true;
  return CatOrDroppingCatAt(x, y) || Ask(TurnEndHooks.IsNestlingAt, x, y) || PieceKeyAt(x, y) || BonusAt(x, y) ||
         PieceBossCell(x, y);
}

// The loss test after new birds and crows. The first outcome wins: once the level is decided (a win
// under way, or a loss already shown) no turn end may open a lost panel.
void LoseIfBoardFull() {
  if (LevelDecided() || !IsBoardFull()) return;
  if (TurnEndHooks.IsResultMessageVisible != nullptr && TurnEndHooks.IsResultMessageVisible()) return;
  if (TurnEndHooks.LoseLevel != nullptr) {
    TurnEndHooks.LoseLevel();
  } else {
    DecideLevelLost();
  }
}

// Bird hidden with the idle run of its kind, an egg of `eggImage` starting to grow over it.
void LayEgg(TBirdSprite& bird, int32_t kind, const std::string& idleImage, int32_t animStart, float animPos,
            const std::string& eggImage) {
  // The hidden bird is given its kind, picture and animation now, while FEgg keeps its cell
  // occupied. Offset and scales are reset because PlaceSmallBoundBird may have left this same
  // sprite shrunk and shifted.
  bird.SetVisible(false);
  bird.WriteKind(kind);
  bird.FBounded = false;
  bird.FSmallBounded = false;
  bird.FAnimStage = 0;
  bird.FGrowOffset = TPoint2{};
  bird.SetScaleX(1.0f);
  bird.SetScaleY(1.0f);
  bird.UpdatePosition(LevelSpriteAt(bird.pX, bird.pY));
  bird.WriteImageName(idleImage);
  bird.WriteAnimStart(animStart);
  bird.SetAnimCount(kBirdFrames);
  bird.SetAnimPlayMode(pmPingPong);
  bird.SetAnimSpeed(0.15f);
  bird.SetAnimLooped(true);
  bird.SetDoAnimate(true);
  bird.SetAnimPos(animPos);
  SetPatternInRun(bird, animPos);
  bird.InitLightSprite();
  bird.FEgg = true;

  TEggSprite* egg = bird.FEggSprite;
  if (egg == nullptr) return;
  egg->WriteImageName(eggImage);
  // Stage 1 or below is what HatchEggs accepts as ready to hatch; ForceTurnIfNoFreeBirds counts a
  // higher stage as a bird on its way.
  egg->FAnimStage = 1;
  egg->FEggAlpha = 255.0f;
  egg->WriteAlpha(255);
  egg->SetDoAnimate(false);
  egg->SetAnimPos(0.0f);
  egg->WritePatternIndex(0);
  egg->SetScaleX(0.0f);
  egg->SetScaleY(0.0f);
  // At scale 0 the egg is placed at the middle of its pattern: one 50 wide starts 25 to the right
  // of the bird's X.
  egg->WriteX(bird.X() + static_cast<float>(egg->PatternWidth()) / 2.0f);
  egg->WriteY(bird.Y() + static_cast<float>(egg->PatternHeight()) / 2.0f);
  // Each egg draws its own delays, so eggs laid together don't act in step. A draw of 50 gives 50
  // / 10 + 2 = 7 here, and the same draw gives 14 below.
  egg->FWhacked_Delay = static_cast<float>(Random(100)) / 10.0f + 2.0f;
  egg->FBroken_Delay = static_cast<float>(Random(100)) / 10.0f + 9.0f;
  egg->SetVisible(true);
}

void LayBirdEgg(TBirdSprite& bird) {
  const int32_t kind = RandomBirdKind();
  const int32_t start = kBirdFrames * (kind - 1);
  // The start frame is random within the kind's own run: kind 3 with a draw of 5 starts at 32 + 5
  // = 37.
  const float pos = static_cast<float>(start + Random(kBirdFrames));
  LayEgg(bird, kind, "Birds_idle_anim.image", start, pos, "Birds_" + std::to_string(kind) + "_anim_egg.image");
}

// Crows have a picture of their own, so their run starts at frame 0 instead of at an offset by
// kind.
void LayCrowEgg(TBirdSprite& bird) { LayEgg(bird, CrowKind, "Birds_Crow_idle.image", 0, 0.0f, "Birds_Crow_egg.image"); }

void PlaceSmallBoundBird(TBirdSprite& bird) {
  const int32_t kind = RandomBirdKind();
  bird.WriteKind(kind);
  bird.FBounded = true;
  bird.FSmallBounded = true;
  // The sprite may have been an egg before, so the flag is cleared here and the egg sprite hidden
  // below; otherwise HatchEggs would take this bird for an egg.
  bird.FEgg = false;
  bird.WriteImageName(BirdBoundedImage(kind));
  bird.WriteAnimStart(0);
  bird.SetAnimCount(1);
  bird.SetAnimPos(0.0f);
  bird.WritePatternIndex(0);
  bird.SetDoAnimate(false);
  bird.SetScaleX(0.0f);
  bird.SetScaleY(0.0f);
  // Half the pattern shifts the bird, at scale 0, to the middle of its place. The size is read
  // after the new picture is set, and UpdatePosition follows so that it works with the new offset.
  bird.FGrowOffset = TPoint2{static_cast<float>(bird.PatternWidth()) / 2.0f, static_cast<float>(bird.PatternHeight()) / 2.0f};
  bird.UpdatePosition(LevelSpriteAt(bird.pX, bird.pY));
  bird.FAnimStage = 1;
  if (bird.FEggSprite != nullptr) bird.FEggSprite->SetVisible(false);
  bird.InitLightSprite();
  bird.SetVisible(true);
}

// n of a rule's successes, within the cap left on the board and the free cells.
int32_t WantedPieces(const TGenerationRule& rule, int32_t onBoard) {
  // FreeCells must be filled before this call. With 2 successes, MaxAtLevel 5, 4 pieces on the
  // board and 10 free cells the result is min(2, 1, 10) = 1; a board already over its cap gives 0
  // through the max.
  const int32_t n = CountSuccesses(rule.Probability, rule.MaxAtOneTime);
  return std::max(0, std::min({n, rule.MaxAtLevel - onBoard, static_cast<int32_t>(FreeCells.size())}));
}

}  // namespace

// Makes one independent percent draw per try, so the result lies between 0 and tries; zero or
// negative tries give 0.
int32_t CountSuccesses(int32_t probability, int32_t tries) {
  int32_t n = 0;
  for (int32_t i = 0; i < tries; ++i)
    if (Chance(probability, 100)) ++n;
  return n;
}

bool IsCellFreeForPiece(int32_t x, int32_t y) {
  if (!InPlayArea(x, y)) return false;
  const TLevelSprite* cell = VisibleCell(x, y);
  // Arrow cells never receive a generated piece, whereas IsCellFreeForDrop accepts them.
  if (cell == nullptr || cell->FArrow != 0) return false;
  if (CellHoldsPiece(x, y) || IsGateAt(x, y)) return false;
  // A piece still on its way has not reached the cell yet, so its destination must be excluded
  // separately.
  return NotTargeted(TCoord2{x, y});
}

bool IsCellFreeForDrop(int32_t x, int32_t y) {
  if (!InPlayArea(x, y) || VisibleCell(x, y) == nullptr) return false;
  if (CellHoldsPiece(x, y) || IsGateAt(x, y)) return false;
  return NotTargetedByBirdsOrCats(TCoord2{x, y});
}

bool IsBoardFull() {
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const TLevelSprite* cell = VisibleCell(x, y);
      // Hidden, arrow and gate cells offer no room and are passed over; one remaining empty cell
      // is enough to answer false. Targets of moving pieces are not considered, so a cell some
      // piece is heading for still counts as room here.
      if (cell == nullptr || cell->FArrow != 0 || CellHoldsPiece(x, y)) continue;
      if (!IsGateAt(x, y)) return false;
    }
  }
  return true;
}

void GetFreeCells(std::vector<TCoord2>& cells) {
  cells.clear();
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x)
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y)
      if (IsCellFreeForPiece(x, y)) cells.push_back(TCoord2{x, y});
}

int32_t GetClearPercent() {
  int32_t total = 0, occupied = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      if (VisibleCell(x, y) == nullptr) continue;
      // Arrow and gate cells count in the total too, unlike in the free-cell list.
      ++total;
      // Eggs are not counted: only what stands on the cell now.
      if (IsBirdAt(x, y) || PieceCatAt(x, y) || Ask(TurnEndHooks.IsNestlingAt, x, y) || BonusAt(x, y) ||
          GetWallStrength(x, y) > 0 || PieceKeyAt(x, y))
        ++occupied;
    }
  }
  // Without visible cells there is nothing to divide by, and the answer is 0.
  if (total == 0) return 0;
  // The occupied share is rounded before the subtraction: 31 of 200 cells is 15.5, rounded to 16,
  // which leaves 84.
  return 100 - RoundEven(static_cast<double>(occupied) * 100.0 / static_cast<double>(total));
}

void HatchEggs() {
  bool hatching = false;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      if (VisibleCell(x, y) == nullptr) continue;
      TBirdSprite* bird = BirdSpriteAt(x, y);
      // An egg on a cell that a piece is heading for is left as it is and gets another chance at a
      // later turn.
      if (bird == nullptr || !NotTargeted(TCoord2{x, y})) continue;
      if (bird->FEgg && bird->FEggSprite != nullptr && bird->FEggSprite->FAnimStage <= 1) {
        // The stage test above lets in only eggs that have not begun to hatch, so none is started
        // or counted twice.
        StartEggHatch(bird);
        ++Player.LevelBirdsGenerated;
        hatching = true;
      } else if (bird->FBounded && bird->FSmallBounded && (bird->FAnimStage == 1 || bird->FAnimStage == 2)) {
        // Small bound birds placed earlier move on to their next growth stage. They count as
        // generated like hatched eggs, but don't trigger the hatching sound.
        bird->FAnimStage = 3;
        ++Player.LevelBirdsGenerated;
      }
    }
  }
  if (hatching) PlayEffect(sfx_growup);
  // This follows the loop because the task that allows no new birds is judged on the counter just
  // raised.
  HookRefreshTaskPanel(0);
}

void GenerateNewBirds(int32_t count) {
  Player.LevelBirdsAnyCombo = 0;
  GetFreeCells(FreeCells);
  // Taking the first n of a shuffled list gives n different random cells without checking for
  // repeats.
  ShuffleCoords(FreeCells);
  const int32_t n = std::max(0, std::min(count, static_cast<int32_t>(FreeCells.size())));
  if (n > 0) PlayEffect(sfx_new_objects);
  for (int32_t i = 0; i < n; ++i) {
    TBirdSprite* bird = BirdSpriteAt(FreeCells[static_cast<size_t>(i)].x, FreeCells[static_cast<size_t>(i)].y);
    if (bird != nullptr) LayBirdEgg(*bird);
  }
  // Tested even when no egg was laid, since having no free cell is just the case that may lose the
  // level.
  LoseIfBoardFull();
}

void GenerateBoundedBirds() {
  const TGenerationRule& rule = LevelData.BoundedBirds;
  if (rule.Probability <= 0 || rule.MaxAtOneTime <= 0) return;
  // Counted before placing, so that WantedPieces can keep the total within MaxAtLevel.
  const int32_t c = CountBoundedBirds();
  GetFreeCells(FreeCells);
  if (FreeCells.empty() || c >= rule.MaxAtLevel) return;
  const int32_t n = WantedPieces(rule, c);
  ShuffleCoords(FreeCells);
  for (int32_t i = 0; i < n; ++i) {
    TBirdSprite* bird = BirdSpriteAt(FreeCells[static_cast<size_t>(i)].x, FreeCells[static_cast<size_t>(i)].y);
    if (bird != nullptr) PlaceSmallBoundBird(*bird);
  }
}

void GenerateCrows() {
  const TGenerationRule& rule = LevelData.Crows;
  if (rule.Probability <= 0 || rule.MaxAtOneTime <= 0) return;
  const int32_t c = CountCrows();
  GetFreeCells(FreeCells);
  // The conditions wrap the placement instead of returning, so the loss test below still runs when
  // no cell is free or the cap is reached.
  if (!FreeCells.empty() && c < rule.MaxAtLevel) {
    const int32_t n = WantedPieces(rule, c);
    ShuffleCoords(FreeCells);
    for (int32_t i = 0; i < n; ++i) {
      TBirdSprite* bird = BirdSpriteAt(FreeCells[static_cast<size_t>(i)].x, FreeCells[static_cast<size_t>(i)].y);
      if (bird != nullptr) LayCrowEgg(*bird);
    }
  }
  LoseIfBoardFull();
}

void GenerateWalls() {
  const TGenerationRule& w1 = LevelData.Walls_1;
  const TGenerationRule& w2 = LevelData.Walls_2;
  // Leaves only if both probabilities or both per-turn limits are off; a single rule with no tries
  // simply yields 0 walls in its own pass.
  if ((w1.Probability <= 0 && w2.Probability <= 0) || (w1.MaxAtOneTime <= 0 && w2.MaxAtOneTime <= 0)) return;
  // Both counts are taken before any wall is placed, so the first pass doesn't affect the cap of
  // the second.
  const int32_t a = CountWalls(1), b = CountWalls(2);
  GetFreeCells(FreeCells);
  if (FreeCells.empty()) return;
  auto place = [](const TGenerationRule& rule, int32_t onBoard, int32_t strength) {
    if (onBoard >= rule.MaxAtLevel) return;
    const int32_t n = WantedPieces(rule, onBoard);
    ShuffleCoords(FreeCells);
    for (int32_t i = 0; i < n; ++i)
      PlaceSmallWall(FreeCells[static_cast<size_t>(i)].x, FreeCells[static_cast<size_t>(i)].y, strength);
  };
  place(w1, a, 1);
  // The same list again: a cell that just got a strength-1 wall may get the strength-2 one instead.
  place(w2, b, 2);
}

void EndTurn() {
  // After the win or the loss the board stands still: no loss over a win, no points after the booking.
  if (LevelDecided()) return;
  Run(TurnEndHooks.AllCatsAct);
  // Hatching must come before GenerateNewBirds: the other way round, the eggs laid now would hatch
  // in the same turn and never stand on the board as eggs.
  HatchEggs();
  RegrowWalls();
  GenerateNewBirds(LevelData.GenerateBirdsCount);
  // Laying the new eggs may have filled the board and lost the level; nothing more may then be
  // added. The test after the crows has the same reason.
  if (LevelDecided()) return;
  Run(TurnEndHooks.DropWaitingCats);
  Run(TurnEndHooks.SpawnCats);
  GenerateBoundedBirds();
  GenerateCrows();
  if (LevelDecided()) return;
  GenerateWalls();
  UpdateGates();
}

void GenerateFirstPieces() {
  // Nothing hatches here, so the level opens with eggs that wait for a later HatchEggs.
  GenerateNewBirds(LevelData.GenerateBirdsCount);
  GenerateBoundedBirds();
  GenerateCrows();
  GenerateWalls();
}

void ForceTurnIfNoFreeBirds() {
  if (LevelDecided()) return;
  int32_t movable = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const TBirdSprite* bird = BirdSpriteAt(x, y);
      if (bird == nullptr) continue;
      if (bird->Visible() && !bird->FBounded && !bird->FEgg) ++movable;
      // Eggs past stage 1 count as movable because their birds are about to appear; otherwise a
      // second turn could be forced while they hatch.
      if (!bird->Visible() && bird->FEgg && bird->FEggSprite != nullptr && bird->FEggSprite->FAnimStage > 1) ++movable;
    }
  }
  if (movable > 0 || IsChangingScene()) return;
  // A shortened turn: cats, hatching, walls already present and new eggs, but no new bound birds,
  // crows or walls and no gate update.
  Run(TurnEndHooks.AllCatsAct);
  HatchEggs();
  RegrowWalls();
  GenerateNewBirds(LevelData.GenerateBirdsCount);
  if (LevelDecided()) return;
  Run(TurnEndHooks.DropWaitingCats);
  Run(TurnEndHooks.SpawnCats);
}

void RegisterTurnEnd() {
  // Registering again only writes the same pointers, so repeated calls are harmless for the hooks.
  BoardHooks.ForceTurnIfNoFreeBirds = &ForceTurnIfNoFreeBirds;
  DestructionHooks.EndTurn = &EndTurn;
  LevelFlowHooks.GenerateFirstPieces = &GenerateFirstPieces;
  LevelFlowHooks.CountWalls = [] { return CountWalls(3); };
  LevelFlowHooks.GetClearPercent = &GetClearPercent;
  RegisterWallsGates();
  RegisterPathPreview();
  // The teardown list keeps every entry it is given, so this module adds its own once per run.
  static bool teardownAdded = false;
  if (!teardownAdded) {
    teardownAdded = true;
    AddBoardTeardown("turn end", {}, [] {
      ClearWallsAndGates();
      TearDownPathPreview();
      ResetTurnEnd();
    });
  }
}

void ResetTurnEnd() {
  // Empties the list but leaves the registered hooks in place, so the next level can start without
  // registering again.
  FreeCells.clear();
  ResetLevelOutcome();
}

}  // namespace orvane
