/*
 * Creates the birds of the board, runs their highlight, growth and egg animations, and answers
 * questions about which bird stands where. CreateBirdSprite turns a cell's object code in
 * LevelData.Birds into a sprite, stores it in BirdSprites and gives it two companions, a light and
 * an egg. From then on DoMove advances small stage counters held in the bird and its egg, which
 * StartEggHatch and other callers set going. The searches and counts read BirdSprites, while the
 * random choice of a kind reads the object codes, so a resolved random code is written back for
 * cells built later. ClearBirds ends the cycle by killing the sprites and emptying the table.
 */
#include "board/bird_sprites.h"

#include <algorithm>

#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/location.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/diagnostics.h"
#include "shell/level_data.h"
#include "shell/profiles.h"

namespace orvane {

namespace {

// Length of one colour's run in the shared idle image, where colour k starts at 16 * (k - 1). The
// egg and the unbinding animation use the same length.
constexpr int32_t kBirdFrames = 16;
constexpr const char* kIdleImage = "Birds_idle_anim.image";
constexpr const char* kCrowIdleImage = "Birds_Crow_idle.image";
// The second task's kind "clear a percentage of the board", refreshed when a bird hatches.
constexpr int32_t kTaskClearPercentage = 10;

[[nodiscard]] bool MovesWithCell() {
  const TLocationMapKind kind = LocationOptions.FKind;
  return kind == lockind_Water_1 || kind == lockind_Train || kind == lockind_River_1;
}

// A free bird of a colour with its idle run and a random phase. The phase may begin one frame before the
// colour's run (the random draw is kept as it is); the shown pattern is held inside the run.
void SetIdleColour(TBirdSprite& bird, int32_t kind) {
  bird.WriteImageName(kIdleImage);
  bird.WriteAnimStart(kBirdFrames * (kind - 1));
  // For colour 3 the run is 32 to 47 and the draw gives 31 to 46; SetPatternInRun later lifts 31
  // to 32.
  bird.SetAnimPos(static_cast<float>(Random(kBirdFrames) + kBirdFrames * (kind - 1) - 1));
}

void SetIdleCrow(TBirdSprite& bird) {
  bird.WriteImageName(kCrowIdleImage);
  bird.WriteAnimStart(0);
  bird.SetAnimPos(0.0f);
}

// Leaves the start and position alone, so it may be called before or after the image and colour
// are chosen; both orders occur below.
void SetIdleRun(TBirdSprite& bird) {
  bird.SetAnimCount(kBirdFrames);
  bird.SetAnimPlayMode(pmPingPong);
  bird.SetAnimSpeed(0.15f);
  bird.SetAnimLooped(true);
  bird.SetDoAnimate(true);
}

// Shows a still picture. The count of 0 marks that there is no run, so SetPatternInRun does not
// clamp, and UnBoundBird has to set the run up again. The kind is kept because it decides which
// idle picture the freed bird gets.
void SetBound(TBirdSprite& bird, int32_t kind) {
  bird.WriteKind(kind);
  bird.FBounded = true;
  bird.WriteImageName(BirdBoundedImage(kind));
  bird.WriteAnimStart(0);
  bird.SetAnimPos(0.0f);
  bird.SetAnimCount(0);
  bird.SetDoAnimate(false);
  bird.SetVisible(true);
}

// Cells off the grid read as 0, which equals no colour, so a cell at the edge needs no special
// case when its neighbours are checked.
int32_t ObjectCodeAt(int32_t x, int32_t y) {
  return InGrid(x, y) ? LevelData.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)] : 0;
}

// Visible, hatched, full-size bird of `kind` on an in-play cell.
bool QualifiesForRing(int32_t x, int32_t y, int32_t kind) {
  // This test has to come first, since the coordinates index the table directly and the ring
  // search passes cells beyond the board.
  if (!InPlayArea(x, y)) return false;
  const TBirdSprite* bird = BirdSprites[static_cast<size_t>(x)][static_cast<size_t>(y)];
  return bird != nullptr && bird->Visible() && !bird->FEgg && !bird->FSmallBounded && bird->FKind == kind;
}

}  // namespace

std::string BirdBoundedImage(int32_t kind) {
  return kind == CrowKind ? std::string("Birds_Crow_bounded.image") : "Birds_" + std::to_string(kind) + "_bounded.image";
}

// Holds the shown pattern inside the current run: with start 32 and count 16, position 31 shows 32
// and position 50 shows 47. Without a run only the lower bound of 0 applies. The animation
// position itself is not changed.
void SetPatternInRun(TAnimatedSprite& sprite, float position) {
  int32_t pattern = TruncSafe(position);
  if (sprite.AnimCount() > 0) {
    pattern = std::clamp(pattern, sprite.AnimStart(), sprite.AnimStart() + sprite.AnimCount() - 1);
  }
  sprite.WritePatternIndex(std::max(pattern, 0));
}

// A refused kind is logged and the bird keeps the kind it had.
bool TBirdSprite::WriteKind(int32_t kind) {
  if (!IsFreeBirdCode(kind)) {
    platform::ReportLine("Bird at (" + std::to_string(pX) + ", " + std::to_string(pY) + "): kind " +
                         std::to_string(kind) + " refused, no bird has it");
    return false;
  }
  FKind = kind;
  return true;
}

// Places the bird from the centre of its cell. FGrowOffset shifts a shrunken bird so that it still
// sits in the middle; with no cell the bird stays where it is.
void TBirdSprite::UpdatePosition(const TLevelSprite* iLevelSprite) {
  if (iLevelSprite == nullptr) return;
  WriteX(iLevelSprite->Center().x - BirdCellOffset + FGrowOffset.x);
  WriteY(iLevelSprite->Center().y - BirdCellOffset + FGrowOffset.y);
}

// Makes the highlight a copy of the bird's present picture, run and scale, hidden and at alpha 0.
// It has to be called again when the bird changes its image, or the highlight would show the old
// one.
void TBirdSprite::InitLightSprite() {
  if (FLightSprite == nullptr) return;
  FLightSprite->WriteImageName(ImageName());
  FLightSprite->WriteX(X());
  FLightSprite->WriteY(Y());
  FLightSprite->SetScaleX(ScaleX());
  FLightSprite->SetScaleY(ScaleY());
  FLightSprite->SetAnimCount(AnimCount());
  FLightSprite->WriteAnimStart(AnimStart());
  FLightSprite->SetAnimPos(AnimPos());
  FLightSprite->WritePatternIndex(PatternIndex());
  FLightSprite->WriteAlpha(0);
  FLightSprite->SetEffect(beAdd);
  FLightSprite->SetVisible(false);
  // The bird's DoDraw draws the highlight itself, straight after the bird.
  FLightSprite->SetManualRender(true);
  FLightSprite->WriteZ(Z() + 1);
}

// Steps the highlight, the growth and the egg in turn after the base animation. The amounts below
// are fixed per call and not scaled by MoveCount, so these effects run at the rate of the calls. A
// bird killed during the base step goes no further.
void TBirdSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  const TLevelSprite* cell = LevelSpriteAt(pX, pY);

  // 1. Highlight.
  if (FLightSprite != nullptr) {
    if (FLightSprite->Visible()) {
      FLightSprite->SetAnimPos(AnimPos());
      FLightSprite->WritePatternIndex(PatternIndex());
    }
    // A level of 255 fades out in 32 calls. The cap comes after the subtraction, so a level raised
    // to 300 drops to 292 and is then cut to 255. This block only hides the light; whoever raises
    // the level must also make it visible.
    if (FLightLevel > 0.0f) FLightLevel -= 8.0f;
    if (FLightLevel <= 0.0f) {
      FLightSprite->SetVisible(false);
      FLightLevel = 0.0f;
    }
    if (FLightLevel > 255.0f) FLightLevel = 255.0f;
    FLightSprite->WriteAlpha(RoundEven(FLightLevel));
  }

  // 2. A free bird at full size never stays shrunk.
  if (FAnimStage == 0 && !FBounded && !FSmallBounded && !FEgg && ScaleX() < 1.0f) {
    SetScaleX(1.0f);
    SetScaleY(1.0f);
  }

  // 3. Small bound birds grow in two steps; each step ends exactly on its size.
  if (FAnimStage == 1 || FAnimStage == 3) {
    // Stage 1 grows to half size and rests in stage 2; stage 3 grows to full size and returns to
    // 0. DoMove never leaves stage 2 by itself, so the second step waits for a caller. From 0.5 to
    // 1 takes 34 calls.
    const float limit = FAnimStage == 1 ? 0.5f : 1.0f;
    float scale = ScaleX() + 0.015f;
    if (scale >= limit) {
      scale = limit;
      if (FAnimStage == 1) {
        FAnimStage = 2;
      } else {
        FAnimStage = 0;
        FSmallBounded = false;
      }
    }
    SetScaleX(scale);
    SetScaleY(scale);
    const float w = static_cast<float>(PatternWidth()), h = static_cast<float>(PatternHeight());
    // Keeps the scaled picture centred: a pattern 128 wide at scale 0.5 is shifted by 64 - 32 =
    // 32, and at full size the shift is 0.
    FGrowOffset = TPoint2{w / 2 - w * scale / 2, h / 2 - h * scale / 2};
    UpdatePosition(cell);
  }

  // 4. The egg.
  TEggSprite* egg = FEggSprite;
  // Without a cell there is no Z to work from, so the egg's stage and timers stand still.
  if (egg != nullptr && cell != nullptr) {
    const int32_t cellZ = cell->Z();
    // The egg's stages are 1 growing, 2 hatch begun, 3 waiting, 4 cracking, 5 shell fading and 0
    // done. Stage 1 has no way out here: the egg stays in it at full size until StartEggHatch sets
    // stage 2.
    switch (egg->FAnimStage) {
      case 1: {
        WriteZ(cellZ + 2);
        const float scale = std::min(egg->ScaleX() + 0.035f, 1.0f);
        egg->SetScaleX(scale);
        egg->SetScaleY(scale);
        break;
      }
      case 2:
        WriteZ(cellZ + BirdZOffset);
        egg->FAnimStage = 3;
        break;
      case 3:
        egg->FEggTimer -= 1.0f;
        if (egg->FEggTimer <= 0.0f) {
          // The first cracked frame is held for FBroken_Delay before the rest of the run plays.
          egg->WritePatternIndex(1);
          egg->FAnimStage = 4;
          egg->FEggTimer = egg->FBroken_Delay;
        }
        break;
      case 4:
        egg->FEggTimer -= 1.0f;
        if (egg->FEggTimer <= 0.0f) {
          egg->SetDoAnimate(true);
          // With 16 frames the last position is 15. The bird appears under the shell at this
          // moment, but FEgg stays set until the shell has faded, so the ring search still passes
          // it over.
          if (egg->AnimPos() >= static_cast<float>(egg->AnimCount() - 1)) {
            egg->FAnimStage = 5;
            SetVisible(true);
            if (LevelData.Task.Index == kTaskClearPercentage) HookRefreshTaskPanel(kTaskClearPercentage);
          }
        }
        break;
      case 5:
        // From 255 the shell is gone after 12 calls.
        egg->FEggAlpha -= 22.0f;
        if (egg->FEggAlpha <= 0.0f) {
          egg->FEggAlpha = 0.0f;
          egg->WriteAlpha(0);
          egg->FAnimStage = 0;
          egg->SetVisible(false);
          // Cleared before the hook runs, so that the new bird already counts as hatched when
          // matches are resolved.
          FEgg = false;
          if (BoardHooks.ResolveMatchesAfterHatch != nullptr) BoardHooks.ResolveMatchesAfterHatch();
        } else {
          egg->WriteAlpha(RoundEven(egg->FEggAlpha));
        }
        break;
      default:
        break;
    }
  }

  // 5. The egg stays centred over the bird.
  if (egg != nullptr) {
    // The position is the top left corner, so a smaller egg is moved by half of the missing size:
    // 128 wide at scale 0.5 moves by 32.
    egg->WriteX(X() + (1.0f - egg->ScaleX()) * static_cast<float>(egg->PatternWidth()) / 2.0f);
    egg->WriteY(Y() + (1.0f - egg->ScaleY()) * static_cast<float>(egg->PatternHeight()) / 2.0f);
  }

  // 6. Birds on moving cells ride along.
  if (MovesWithCell() && cell != nullptr) {
    UpdatePosition(cell);
    if (FLightSprite != nullptr) {
      FLightSprite->WriteX(X());
      FLightSprite->WriteY(Y());
    }
  }
}

void TBirdSprite::DoDraw() {
  TAnimatedSprite::DoDraw();
  if (FLightSprite != nullptr && FLightSprite->Visible()) FLightSprite->DoDraw();
  // The engine draws the egg below the bird; while the shell fades it shows once more over the bird.
  if (FEggSprite != nullptr && FEggSprite->Visible() && FEggSprite->FAnimStage == 5) FEggSprite->DoDraw();
}

// Turns a bound bird into a free one of the same kind. A crow adds nothing to the unbound count
// and triggers no award check, but it scores the 30 points like the others.
void TBirdSprite::UnBoundBird() {
  FBounded = false;
  if (IsBirdColour(FKind)) {
    ++Player.BirdsUnbounded;
    HookCheckAward(9);
    SetIdleColour(*this, FKind);
  } else {
    SetIdleCrow(*this);
  }
  SetIdleRun(*this);
  AddLevelScore(30);
  // Has to follow SetIdleRun: the bound picture left a count of 0, and without a count the random
  // phase would not be held inside the colour's run.
  SetPatternInRun(*this, AnimPos());
  InitLightSprite();
  if (BoardHooks.LaunchSpriteAnimation != nullptr) {
    // Depths stack upwards from the bird: the light at Z + 1, this animation at Z + 2 and the two
    // smokes at Z + 3 and Z + 4.
    BoardHooks.LaunchSpriteAnimation("Unbound_bird_1.image", TPoint2{X(), Y()}, TPoint2{ScaleX(), ScaleY()},
                                     kBirdFrames, 0.35f, Z() + 2);
  }
  if (BoardHooks.LaunchTimedParticles != nullptr) {
    // This comes to 64 times the scale from the corner, the middle of a 128-pixel picture: X + 64
    // at full size and X + 32 at half size.
    const TPoint2 smoke{X() + 64.0f - (1.0f - ScaleX()) * 64.0f, Y() + 64.0f - (1.0f - ScaleY()) * 64.0f};
    BoardHooks.LaunchTimedParticles("Unbound_SmokeFx_1.xml", smoke, Z() + 3);
    BoardHooks.LaunchTimedParticles("Unbound_SmokeFx_2.xml", smoke, Z() + 4);
  }
  HookRefreshTaskPanel(0);
}

// Returns null without an engine, without a cell or outside the play area. The new bird replaces
// the table entry without killing an earlier one, so the cell should be empty when this is called.
TBirdSprite* CreateBirdSprite(int32_t x, int32_t y) {
  TLevelSprite* cell = LevelSpriteAt(x, y);
  if (SceneEngine == nullptr || cell == nullptr || !InPlayArea(x, y)) return nullptr;
  auto* bird = CreateSprite<TBirdSprite>(SceneEngine);
  BirdSprites[static_cast<size_t>(x)][static_cast<size_t>(y)] = bird;
  bird->pX = x;
  bird->pY = y;

  // 1. Common set-up, as a hidden red bird.
  bird->FKind = 1;
  bird->WriteImageName("Birds_1_anim.image");
  SetIdleRun(*bird);
  bird->WriteAnimStart(0);
  bird->SetMoved(true);
  bird->SetVisible(false);

  // 2. By the object code.
  int32_t& code = LevelData.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
  if (IsBirdColour(code)) {
    bird->FKind = code;
    SetIdleColour(*bird, code);
    bird->SetVisible(true);
  } else if (code == CrowKind) {
    bird->FKind = CrowKind;
    SetIdleCrow(*bird);
    bird->SetVisible(true);
  } else if (IsBoundBirdCode(code)) {
    // Bound codes are the kind plus 10, so 13 is a bound bird of kind 3.
    SetBound(*bird, code - 10);
  } else if (code == RandomBoundBirdCode) {
    const int32_t kind = RandomKindForCell(TCoord2{x, y});
    SetBound(*bird, kind);
    code = kind;  // later random cells see it; only their exclusions read it
  } else if (code == RandomBirdCode) {
    const int32_t kind = RandomKindForCell(TCoord2{x, y});
    bird->FKind = kind;
    SetIdleColour(*bird, kind);
    bird->SetVisible(true);
    // RandomKindForCell reads this for neighbours built later, so the outcome depends on the order
    // in which cells are created.
    code = kind;
  }

  // 3. Pattern, place, Z.
  SetPatternInRun(*bird, bird->AnimPos());
  bird->UpdatePosition(cell);
  bird->WriteZ(cell->Z() + BirdZOffset);

  // 4. Light.
  bird->FLightSprite = CreateSprite<TAnimatedSprite>(SceneEngine);
  bird->InitLightSprite();

  // 5. Egg.
  auto* egg = CreateSprite<TEggSprite>(SceneEngine);
  bird->FEggSprite = egg;
  egg->WriteImageName("Birds_1_anim_egg.image");
  egg->WriteX(bird->X());
  egg->WriteY(bird->Y());
  egg->SetScaleX(bird->ScaleX());
  egg->SetScaleY(bird->ScaleY());
  egg->WriteAlpha(0);
  egg->FEggAlpha = 0.0f;
  egg->SetVisible(false);
  egg->SetMoved(true);
  egg->FStartPos = TPoint2{bird->X(), bird->Y()};
  egg->SetAnimCount(kBirdFrames);
  egg->WriteAnimStart(0);
  egg->SetAnimPos(0.0f);
  // The egg neither advances nor shows until it is needed; StartEggHatch gives it a speed and
  // stage 4 of DoMove starts the run.
  egg->SetAnimSpeed(0.0f);
  egg->SetAnimLooped(false);
  egg->SetDoAnimate(false);
  egg->WritePatternIndex(0);
  egg->WriteZ(bird->Z() - 2);
  return bird;
}

// Puts the egg at full size and starts its hatching, skipping or cutting short the growing stage.
// It neither sets FEgg nor hides the bird, so the caller sees to both.
void StartEggHatch(TBirdSprite* bird) {
  if (bird == nullptr || bird->FEggSprite == nullptr) return;
  TEggSprite* egg = bird->FEggSprite;
  egg->FAnimStage = 2;
  egg->SetScaleX(1.0f);
  egg->SetScaleY(1.0f);
  egg->WriteX(bird->X() + (1.0f - egg->ScaleX()) * static_cast<float>(egg->PatternWidth()) / 2.0f);
  egg->WriteY(bird->Y() + (1.0f - egg->ScaleY()) * static_cast<float>(egg->PatternHeight()) / 2.0f);
  egg->SetVisible(true);
  // The speed lies between 0.47 (1/50 + 0.45) and 1.45 (1/1 + 0.45), so eggs started together
  // crack at different rates.
  egg->SetAnimSpeed(1.0f / static_cast<float>(Random(50) + 1) + 0.45f);
  egg->FEggTimer = egg->FWhacked_Delay;
  egg->WriteAlpha(255);
  egg->FEggAlpha = 255.0f;
  egg->SetAnimPos(0.0f);
  egg->WritePatternIndex(0);
}

// Picks a colour in proportion to its weight in LevelData.Kinds. With weights 2, 0 and 3 for the
// first three and 0 for the rest, draws 1 and 2 give colour 1 and draws 3 to 5 give colour 3.
// Negative weights count as 0.
int32_t RandomBirdKind() {
  // Drawn even when it is not needed, so moving it into the fallback branch would shift every
  // later random number.
  const int32_t fallback = Random(6);
  int32_t total = 0;
  for (int32_t k = 1; k <= 6; ++k) total += std::max(LevelData.Kinds[static_cast<size_t>(k)], 0);
  if (total <= 0) return fallback + 1;
  const int32_t b = Random(total) + 1;
  int32_t upTo = 0;
  for (int32_t k = 1; k <= 6; ++k) {
    upTo += std::max(LevelData.Kinds[static_cast<size_t>(k)], 0);
    if (b <= upTo) return k;
  }
  return fallback + 1;
}

// Picks a colour that no direct neighbour has, with equal chances: a weight only says whether the
// colour is allowed. If the neighbours rule out each allowed colour, that exclusion is dropped; if
// the level allows none, one of the six is drawn.
int32_t RandomKindForCell(TCoord2 cell) {
  // Only the six colours: weights 7 and 8 name no bird, and no bird may take such a kind.
  std::array<int32_t, 6> candidates{};
  size_t count = 0;
  auto excluded = [&](int32_t kind) {
    for (int32_t d = 1; d <= 4; ++d) {
      const int32_t code = ObjectCodeAt(cell.x + BoardDirections[static_cast<size_t>(d)].x,
                                        cell.y + BoardDirections[static_cast<size_t>(d)].y);
      // Compares both forms of a neighbour, so colour 3 is ruled out by code 3 and by the bound
      // code 13.
      if (code == kind || code - 10 == kind) return true;
    }
    return false;
  };
  for (int32_t k = 1; k <= 6; ++k) {
    if (LevelData.Kinds[static_cast<size_t>(k)] > 0 && !excluded(k)) candidates[count++] = k;
  }
  if (count == 0) {
    for (int32_t k = 1; k <= 6; ++k) {
      if (LevelData.Kinds[static_cast<size_t>(k)] > 0) candidates[count++] = k;
    }
  }
  if (count == 0) return Random(6) + 1;
  return candidates[static_cast<size_t>(Random(static_cast<int32_t>(count)))];
}

bool IsBirdAt(int32_t x, int32_t y) {
  const TBirdSprite* bird = BirdSpriteAt(x, y);
  return bird != nullptr && bird->Visible();
}

int32_t CountBoundedBirds() {
  int32_t count = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x)
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y)
      if (IsBirdAt(x, y) && BirdSprites[static_cast<size_t>(x)][static_cast<size_t>(y)]->FBounded) ++count;
  return count;
}

// Bound crows are counted as well, since only the kind is tested.
int32_t CountCrows() {
  int32_t count = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x)
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y)
      if (IsBirdAt(x, y) && BirdSprites[static_cast<size_t>(x)][static_cast<size_t>(y)]->FKind == CrowKind) ++count;
  return count;
}

// Lists visible birds column by column, leaving out the dragged cell, crows, eggs and small bound
// birds. Ordinary bound birds stay in. A kind of -1 excludes no colour.
std::vector<TCoord2> GetBirdCellsExceptKind(int32_t kind, TCoord2 dragged) {
  std::vector<TCoord2> cells;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      if (!IsBirdAt(x, y) || TCoord2{x, y} == dragged) continue;
      const TBirdSprite* bird = BirdSprites[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (bird->FKind == CrowKind || bird->FEgg || bird->FSmallBounded) continue;
      if (kind == -1 || bird->FKind != kind) cells.push_back(TCoord2{x, y});
    }
  }
  return cells;
}

int32_t CountBoundNeighbours(TCoord2 cell, bool bounded, bool eggVisible) {
  int32_t count = 0;
  for (int32_t d = 1; d <= 4; ++d) {
    const TBirdSprite* bird = BirdSpriteAt(cell.x + BoardDirections[static_cast<size_t>(d)].x,
                                           cell.y + BoardDirections[static_cast<size_t>(d)].y);
    if (bird == nullptr || bird->FBounded != bounded) continue;
    const bool eggShown = bird->FEggSprite != nullptr && bird->FEggSprite->Visible();
    // A visible bird counts whatever its egg does; a hidden one counts only if its egg's
    // visibility equals eggVisible.
    if (bird->Visible() || eggShown == eggVisible) ++count;
  }
  return count;
}

// Searches square rings outwards from the cell and stops at the first with a match, so a diagonal
// neighbour is as near as a straight one. Several matches in that ring are shuffled and one is
// taken; (-1, -1) means none was found.
TCoord2 FindNearestBirdOfKindExcept(TCoord2 cell, int32_t kind, const std::vector<TCoord2>& except) {
  TArrayOfCoord2 found;
  auto consider = [&](int32_t x, int32_t y) {
    if (!QualifiesForRing(x, y, kind)) return;
    if (std::find(except.begin(), except.end(), TCoord2{x, y}) != except.end()) return;
    found.push_back(TCoord2{x, y});
  };
  for (int32_t r = 1; r <= BoardLastCell; ++r) {
    // Walks the four sides of the ring together. A corner belongs to two sides, so a match there
    // is entered in the list twice.
    for (int32_t a = -r; a <= r; ++a) {
      consider(cell.x + a, cell.y - r);
      consider(cell.x + r, cell.y + a);
      consider(cell.x + a, cell.y + r);
      consider(cell.x - r, cell.y + a);
    }
    if (!found.empty()) {
      ShuffleCoords(found);
      return found.front();
    }
  }
  return TCoord2{-1, -1};
}

TCoord2 FindNearestBirdOfKind(TCoord2 cell, int32_t kind) { return FindNearestBirdOfKindExcept(cell, kind, {}); }

// The light and egg are sprites of their own and must be killed along with the bird. Entries are
// set to null so that lookups find no dead bird, and a second call does nothing.
void ClearBirds() {
  for (auto& column : BirdSprites) {
    for (TBirdSprite*& bird : column) {
      if (bird == nullptr) continue;
      if (bird->FLightSprite != nullptr) bird->FLightSprite->Dead();
      if (bird->FEggSprite != nullptr) bird->FEggSprite->Dead();
      bird->Dead();
      bird = nullptr;
    }
  }
}

}  // namespace orvane
