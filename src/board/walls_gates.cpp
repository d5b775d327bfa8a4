/*
 * Keeps the walls and gates of the board as sprites in two grids, WallSprites and GateSprites,
 * with their rules, animation and queries. A map code creates a sprite even where nothing stands
 * yet, hidden, so later calls reuse it instead of making a new one. Game calls such as HitWall,
 * RegrowWalls and UpdateGates only switch state at once; the sprites' DoMove then plays the change
 * out step by step. The queries read that state, not the picture, so a gate counts as closed as
 * soon as it starts closing. RegisterWallsGates must run before the board can reach this code
 * through its hooks.
 */
#include "board/walls_gates.h"

#include <algorithm>
#include <string>

#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/location.h"
#include "board/path_search.h"
#include "board/destruction.h"
#include "board/board_input.h"
#include "board/turn_end.h"
#include "engine/effect_sprites.h"
#include "engine/font_list.h"
#include "engine/bitmap_font.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/level_data.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

namespace {

constexpr int32_t kGateFrames = 16;
constexpr int32_t kTaskDestroyWalls = 5;
constexpr int32_t kAwardWalls = 8;
constexpr const char* kWallBurst = "bonus_1_wall_exp_fx_1.image";
constexpr const char* kGateOpened = "gate_opened.image";
constexpr const char* kGateClosed = "gate_closed.image";
constexpr const char* kGateAnim = "gate_anim.image";
constexpr TColor2 kCountdownColors{0xFFFFFFFFu, 0xFFF7FFE1u};

// In these location kinds walls and gates take their position from the cell sprite again on each
// step; elsewhere only a growing wall does.
bool RidesOnCell() {
  const TLocationMapKind kind = LocationOptions.FKind;
  return kind == lockind_Water_1 || kind == lockind_Train || kind == lockind_River_1;
}

// Integer division puts the middle column on the left: with a map 9 wide, x = 4 is left and x = 5
// is right.
bool OnLeftHalf(int32_t x) { return x <= LocationOptions.FMapSize.x / 2; }

// The stop message goes out before the start, so a repeated hit begins the sound anew. Walls pass
// msg_StopFirst, gates msg_Stop.
void RestartEffect(TKM_Message stop, int32_t index) {
  SoundFxCommand(stop, index, false, GameOptions.SoundFxVolume, 1.0f);
  SoundFxCommand(msg_Start, index, false, GameOptions.SoundFxVolume, 1.0f);
}

const char* DebrisImage(int32_t location) {
  switch (location) {
    case 4: return "loc04_wall_1_exp1.image";
    case 5: return "loc05_wall_1_exp1.image";
    case 7: return "loc07_wall_1_exp1.image";
    case 8:
    case 9: return "loc08_wall_1_exp1.image";
    case 10: return "loc10_wall_1_exp1.image";
    case 11: return "loc11_wall_1_exp1.image";
    default: return "loc01_wall_1_exp1.image";
  }
}

// X and Y are the top-left corner, so half of the scaled pattern size leads to the centre at any
// scale.
TPoint2 SpriteCentre(const TAnimatedSprite& s) {
  return TPoint2{s.X() + static_cast<float>(s.PatternWidth()) * s.ScaleX() / 2.0f,
                 s.Y() + static_cast<float>(s.PatternHeight()) * s.ScaleY() / 2.0f};
}

void LaunchDebris(const TLevelSprite& cell) {
  const char* image = DebrisImage(CurrentLocationNumber);
  const TPoint2 from = cell.Center();
  // Six splinters spread sideways from the cell's centre: i = 1 aims at x - 400, i = 3 straight
  // up, i = 6 at x + 600, all 200 above it. For the scale, a draw of 0 gives 0.3 / 1 + 0.7 = 1.0
  // and a draw of 19 gives 0.715.
  for (int32_t i = 1; i <= 6; ++i) {
    // One draw per value, in this order, so a seeded game throws the same splinters.
    const float scale = 0.3f / static_cast<float>(Random(20) + 1) + 0.7f;
    const float frame = static_cast<float>(Random(4));
    const double speed = -2.0 - 1.0 / static_cast<double>(Random(15) + 1);
    const double speedUp = 0.5 / static_cast<double>(Random(15) + 1) + 0.25;
    const TPoint2 target{from.x + static_cast<float>(200 * i - 600), from.y - 200.0f};
    CreateSplinterSprite(from, target, scale, 5000, speed, speedUp, image, 4, frame, 3);
  }
}

// The grid test must come before the indexing: a negative coordinate cast to size_t would become a
// huge index.
template <class T>
T* LayerAt(TBoardLayer<T>& layer, int32_t x, int32_t y) {
  return InGrid(x, y) ? layer[static_cast<size_t>(x)][static_cast<size_t>(y)] : nullptr;
}

}  // namespace

// --- TWallSprite ---------------------------------------------------------------------------------------

void TWallSprite::UpdatePattern() {
  // Strength 0 only hides the wall. No branch here shows one again, so a caller that revives a
  // wall has to call SetVisible(true) itself.
  if (FStrength == 0) {
    SetVisible(false);
    return;
  }
  int32_t pattern = FStrength - 1;
  // Wall kinds 1 and 2 have separate pictures for each half of the map, interleaved by strength:
  // strengths 1 and 2 use patterns 0 and 2 on the left, 1 and 3 on the right. Other kinds use
  // patterns 0 and 1.
  if (LocationOptions.FWallsKind == 1 || LocationOptions.FWallsKind == 2)
    pattern = OnLeftHalf(pX) ? 2 * FStrength - 2 : 2 * FStrength - 1;
  WriteAnimStart(0);
  WritePatternIndex(pattern);
}

// Places the wall relative to its cell, 18 higher and shifted sideways by wall kind and map half.
// Without a cell sprite, or when no case fits, the wall stays where it was. Kind 0 needs a
// positive scale, so the scale must be set before this call.
void TWallSprite::UpdatePosition() {
  const TLevelSprite* cell = LevelSpriteAt(pX, pY);
  if (cell == nullptr) return;
  const uint8_t kind = LocationOptions.FWallsKind;
  const bool left = OnLeftHalf(pX);
  float dx = 0.0f;
  if (kind == 1 && !left) {
    dx = 5.0f;
  } else if (kind == 2 && !left) {
    dx = 0.0f;
  } else if ((kind == 0 && ScaleX() > 0.0f && ScaleY() > 0.0f) || ((kind == 1 || kind == 2) && left)) {
    dx = -3.0f;
  } else {
    return;
  }
  WriteX(cell->X() + dx + FgrowOffset.x);
  WriteY(cell->Y() - 18.0f + FgrowOffset.y);
}

// Growth stages: 1 grows to half size, 2 waits there for RegrowWalls, 3 grows to full size, 0 is
// at rest. At 0.015 a step, going from 0 to 0.5 takes 34 steps: 33 reach 0.495, and the next is
// cut to the limit.
void TWallSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // The base step may have ended the sprite, so its state is not touched after that.
  if (isDead()) return;
  if (FAnimStage == 1 || FAnimStage == 3) {
    const float limit = FAnimStage == 1 ? 0.5f : 1.0f;
    float scale = ScaleX() + 0.015f;
    if (scale >= limit) {
      scale = limit;
      if (FAnimStage == 1) {
        FAnimStage = 2;
      } else {
        FAnimStage = 0;
        FSmall = false;
        if (LevelData.Task.Index == kTaskDestroyWalls) HookRefreshTaskPanel(kTaskDestroyWalls);
      }
    }
    SetScaleX(scale);
    SetScaleY(scale);
    const float w = static_cast<float>(PatternWidth()), h = static_cast<float>(PatternHeight());
    // Scaling works from the top-left corner, so this shift keeps the wall centred while it grows:
    // a width of 40 at scale 0.5 gives 20 - 10 = 10. At scale 1 it is zero. UpdatePosition adds
    // it, hence the call after it.
    FgrowOffset = TPoint2{w / 2 - w * scale / 2, h / 2 - h * scale / 2};
    UpdatePosition();
  } else if (RidesOnCell()) {
    UpdatePosition();
  }
}

// --- Walls ---------------------------------------------------------------------------------------------

TWallSprite* WallSpriteAt(int32_t x, int32_t y) { return LayerAt(WallSprites, x, y); }

// Puts a wall of strength 0 to 2 on a cell. Strength 0 still makes a sprite, only hidden, because
// PlaceSmallWall can grow a wall only where a sprite already exists. Returns nullptr without a
// scene, a cell sprite or a wall image.
TWallSprite* CreateWall(int32_t x, int32_t y, int32_t strength) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (SceneEngine == nullptr || cell == nullptr || LocationOptions.FWallsImage.empty()) return nullptr;
  auto* wall = CreateSprite<TWallSprite>(SceneEngine);
  WallSprites[static_cast<size_t>(x)][static_cast<size_t>(y)] = wall;
  wall->FStrength = static_cast<uint8_t>(std::clamp(strength, 0, 2));
  wall->pX = x;
  wall->pY = y;
  wall->WriteImageName(LocationOptions.FWallsImage);
  wall->SetScaleX(LocationOptions.FMapElementsScale.x);
  wall->SetScaleY(LocationOptions.FMapElementsScale.y);
  wall->FAnimStage = 0;
  wall->FSmall = false;
  wall->FgrowOffset = TPoint2{};
  // Needs pX, pY, the scale and a zero FgrowOffset set above, since it reads them all; FStartPos
  // then records the result.
  wall->UpdatePosition();
  wall->FStartPos = TPoint2{wall->X(), wall->Y()};
  wall->WriteZ(cell->Z() + WallZOffset);
  wall->SetMoved(true);
  wall->SetVisible(wall->FStrength > 0);
  wall->UpdatePattern();
  return wall;
}

void CreateWallFromMap(int32_t x, int32_t y) {
  if (!InGrid(x, y)) return;
  const int32_t code = LevelData.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
  // Codes 51 and 52 are walls of strength 1 and 2; any other code leaves a hidden wall in reserve.
  CreateWall(x, y, code == 51 ? 1 : code == 52 ? 2 : 0);
}

// A small wall counts as 0 here, so HitWall passes over it, while IsWallAt and CountWalls do
// include it.
int32_t WallStrengthAt(int32_t x, int32_t y) {
  const TWallSprite* wall = WallSpriteAt(x, y);
  return wall != nullptr && wall->Visible() && !wall->FSmall ? wall->FStrength : 0;
}

bool IsWallAt(int32_t x, int32_t y) {
  const TWallSprite* wall = WallSpriteAt(x, y);
  return wall != nullptr && wall->Visible();
}

int32_t CountWalls(int32_t strength) {
  int32_t count = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const TWallSprite* wall = WallSpriteAt(x, y);
      if (wall == nullptr || !wall->Visible()) continue;
      // Strength 3 stands for walls of either strength; 1 or 2 counts just that one.
      if (strength == 3 || wall->FStrength == strength) ++count;
    }
  }
  return count;
}

// Starts a small wall on the cell's existing sprite, from scale 0 in stage 1. It stays small until
// RegrowWalls releases it; where the cell has no wall sprite, nothing happens.
void PlaceSmallWall(int32_t x, int32_t y, int32_t strength) {
  TWallSprite* wall = WallSpriteAt(x, y);
  if (wall == nullptr) return;
  wall->FStrength = static_cast<uint8_t>(std::clamp(strength, 1, 2));
  wall->UpdatePattern();
  wall->SetVisible(true);
  wall->FSmall = true;
  wall->SetScaleX(0.0f);
  wall->SetScaleY(0.0f);
  wall->FAnimStage = 1;
}

// Takes one strength from a full wall. A wall of strength 2 needs two hits and brings 35 + 70 =
// 105 points in all. A destroyed wall's sprite stays in the grid, hidden, for PlaceSmallWall.
void HitWall(int32_t x, int32_t y) {
  TWallSprite* wall = WallSpriteAt(x, y);
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (wall == nullptr || cell == nullptr || WallStrengthAt(x, y) == 0) return;
  const TPoint2 centre = SpriteCentre(*wall);
  if (wall->FStrength == 1) {
    ++Player.WallsDestroyed;
    // Follows the increment so that the award check sees this wall in the total.
    HookCheckAward(kAwardWalls);
    RestartEffect(msg_StopFirst, sfx_wall_destroy);
    AddLevelScore(70);
    wall->FStrength = 0;
    wall->SetVisible(false);
    CreateSpriteAnimationFx(kWallBurst, centre, 1.4f, 5002, 16, 0.5f, 1, beAdd);
    LaunchDebris(*cell);
    // Comes after the wall is hidden, so that a count of walls made from here leaves it out.
    HookRefreshTaskPanel(0);
    return;
  }
  RestartEffect(msg_StopFirst, sfx_wall_unblock);
  AddLevelScore(35);
  wall->FStrength = 1;
  CreateSpriteAnimationFx(kWallBurst, centre, 1.4f, 5002, 16, 0.5f, 1, beAdd);
  // The fading copy must take the old pattern, so it is made before UpdatePattern switches to the
  // weaker picture.
  CreateFadingSpriteFrame(wall->ImageName(), TPoint2{wall->X(), wall->Y()}, wall->ScaleX(), 5003, 0, beAdd, 7.0f,
                          static_cast<float>(wall->PatternIndex()));
  wall->UpdatePattern();
}

// Releases small walls to grow to full size, even those still in stage 1, which then go on from
// their present scale. A wall whose cell fails the IsCellNotTargeted test stays small until a
// later call.
void RegrowWalls() {
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      TWallSprite* wall = WallSpriteAt(x, y);
      if (wall == nullptr || !wall->Visible() || !wall->FSmall) continue;
      if (wall->FAnimStage != 1 && wall->FAnimStage != 2) continue;
      if (!IsCellNotTargeted(TCoord2{x, y})) continue;
      // Cleared at the start of the growth, so WallStrengthAt reports the wall from now on, before
      // it has reached full size.
      wall->FSmall = false;
      wall->FAnimStage = 3;
    }
  }
}

// Removes a wall without score, sound or burst. Stage 0 also stops any growth under way, which
// DoMove would otherwise continue on the hidden sprite.
void HideWallAt(TCoord2 cell) {
  TWallSprite* wall = WallSpriteAt(cell.x, cell.y);
  if (wall == nullptr) return;
  wall->SetVisible(false);
  wall->FStrength = 0;
  wall->FSmall = false;
  wall->FAnimStage = 0;
}

// --- TGateSprite ---------------------------------------------------------------------------------------

void TGateSprite::UpdatePosition() {
  const TLevelSprite* cell = LevelSpriteAt(pX, pY);
  if (cell == nullptr) return;
  // The offsets are divided by the scale (a gate at scale 0 takes none).
  const float dx = ScaleX() != 0.0f ? 3.0f / ScaleX() : 0.0f;
  const float dy = ScaleY() != 0.0f ? 18.0f / ScaleY() : 0.0f;
  WriteX(cell->X() - dx);
  WriteY(cell->Y() - dy);
}

// How far the countdown stands above the open position. It follows the moving gate: frame 15 *
// 1.56 = 23.4, the same as the constant for a closed gate. The constant is needed because DoMove
// resets the animation position to 0 at the end, which would drop the number.
float TGateSprite::CountdownLift() const {
  if (!FOpened && !FAnimating) return 23.4f;
  return AnimPos() * 1.56f;
}

void TGateSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || !Visible()) return;
  if (RidesOnCell()) UpdatePosition();
  if (!FAnimating) return;
  // FOpened already holds the state being moved to. Opening plays backward and ends at frame 0,
  // closing plays forward and ends at frame 15; the gate then swaps to a single still picture.
  const bool opened = FOpened && AnimPos() <= 0.0f;
  const bool closed = !FOpened && AnimPos() >= static_cast<float>(kGateFrames - 1);
  if (!opened && !closed) return;
  WriteImageName(opened ? kGateOpened : kGateClosed);
  SetAnimCount(1);
  WriteAnimStart(0);
  SetAnimPos(0.0f);
  WritePatternIndex(0);
  SetDoAnimate(false);
  FAnimating = false;
}

void TGateSprite::DoDraw() {
  TAnimatedSprite::DoDraw();
  if (FontList == nullptr) return;
  TAsphyreFont* font = FontList->Items(1);
  if (font == nullptr) return;
  // FProgress is reset as soon as the gate starts moving, so 0 is shown until the movement ends.
  // The digits are plain ASCII, so they widen to char16_t one by one.
  const std::u16string text = FAnimating ? std::u16string(u"0") : [this] {
    const std::string digits = std::to_string(FProgress);
    return std::u16string(digits.begin(), digits.end());
  }();
  const TPoint2 centre = SpriteCentre(*this);
  font->SetScale(TPoint2{0.6f, 0.6f});
  font->TextOut(TPoint2{centre.x - 3.0f, centre.y + 2.0f - CountdownLift()}, text, kCountdownColors, 1.0f, true);
}

// --- Gates ---------------------------------------------------------------------------------------------

TGateSprite* GateSpriteAt(int32_t x, int32_t y) { return LayerAt(GateSprites, x, y); }

// Makes the gate for a cell from its map code, hidden if the code is no gate; UpdateGates skips
// hidden ones. The code also holds the countdown: an open gate's code 33 gives 33 - 30 = 3, a
// closed gate's code 43 gives 43 - 40 = 3.
TGateSprite* CreateGate(int32_t x, int32_t y) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (SceneEngine == nullptr || cell == nullptr) return nullptr;
  auto* gate = CreateSprite<TGateSprite>(SceneEngine);
  GateSprites[static_cast<size_t>(x)][static_cast<size_t>(y)] = gate;
  gate->pX = x;
  gate->pY = y;
  gate->WriteImageName(kGateOpened);
  gate->SetVisible(true);
  gate->SetAnimLooped(false);
  gate->SetDoAnimate(false);
  gate->SetMoved(true);
  const int32_t code = LevelData.Map[static_cast<size_t>(x)][static_cast<size_t>(y)];
  if (IsOpenGateCode(code)) {
    gate->FOpened = true;
    gate->FMaxProgress = gate->FProgress = code - 30;
    gate->WriteZ(cell->Z() + OpenGateZOffset);
  } else if (IsClosedGateCode(code)) {
    gate->FOpened = false;
    gate->FMaxProgress = gate->FProgress = code - 40;
    gate->WriteImageName(kGateClosed);
    gate->WriteZ(cell->Z() + ClosedGateZOffset);
    gate->WriteAlpha(255);
  } else {
    gate->SetVisible(false);
  }
  gate->UpdatePosition();
  gate->FStartPos = TPoint2{gate->X(), gate->Y()};
  return gate;
}

bool IsGateAt(int32_t x, int32_t y) {
  const TGateSprite* gate = GateSpriteAt(x, y);
  return gate != nullptr && gate->Visible();
}

bool IsGateClosedAt(int32_t x, int32_t y) {
  const TGateSprite* gate = GateSpriteAt(x, y);
  return gate != nullptr && gate->Visible() && !gate->FOpened;
}

// A gate that is still closing counts as closed but does not block a path yet. The && order
// matters: the sprite is known not to be null once IsGateClosedAt is true.
bool GateBlocksPathAt(int32_t x, int32_t y) { return IsGateClosedAt(x, y) && !GateSpriteAt(x, y)->FAnimating; }

// Counts each visible gate down by one and switches it at zero. With a maximum of 3, the third
// call switches the gate and the count starts again at 3, for the closed time as for the open
// time.
void UpdateGates() {
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      TGateSprite* gate = GateSpriteAt(x, y);
      const TLevelSprite* cell = LevelSpriteAt(x, y);
      if (gate == nullptr || cell == nullptr || !gate->Visible()) continue;
      gate->FProgress -= 1;
      if (gate->FProgress > 0) continue;
      RestartEffect(msg_Stop, sfx_gates);
      gate->FProgress = gate->FMaxProgress;
      gate->FOpened = !gate->FOpened;
      gate->WriteImageName(kGateAnim);
      gate->SetAnimCount(kGateFrames);
      gate->WriteAnimStart(0);
      gate->SetAnimSpeed(0.4f);
      gate->SetAnimLooped(false);
      if (!gate->FOpened) {
        // A closing gate clears its cell at once, not at the end of the animation.
        DestroyCellContent(TCoord2{x, y});
        gate->WriteZ(cell->Z() + ClosedGateZOffset);
        gate->WriteAlpha(255);
        // A gate caught in mid-movement keeps its current frame and just turns round; only one at
        // rest is set to the first frame of its run.
        if (!gate->FAnimating) {
          gate->SetAnimPos(0.0f);
          gate->WritePatternIndex(0);
        }
        gate->SetAnimPlayMode(pmForward);
      } else {
        gate->WriteZ(cell->Z() + OpenGateZOffset);
        if (!gate->FAnimating) {
          gate->SetAnimPos(static_cast<float>(kGateFrames - 1));
          gate->WritePatternIndex(kGateFrames - 1);
        }
        gate->SetAnimPlayMode(pmBackward);
      }
      gate->FAnimating = true;
      gate->SetDoAnimate(true);
    }
  }
}

void ClearWallsAndGates() {
  for (auto& column : WallSprites) {
    // The reference to the pointer lets the loop empty the grid slot itself, so that later lookups
    // find nullptr and not a dead sprite.
    for (TWallSprite*& wall : column) {
      if (wall != nullptr) wall->Dead();
      wall = nullptr;
    }
  }
  for (auto& column : GateSprites) {
    for (TGateSprite*& gate : column) {
      if (gate != nullptr) gate->Dead();
      gate = nullptr;
    }
  }
}

void RegisterWallsGates() {
  BoardHooks.CreateWallSprite = &CreateWallFromMap;
  // The lambda drops the sprite CreateGate returns; the other entries point straight at their
  // functions.
  BoardHooks.CreateGateSprite = [](int32_t x, int32_t y) { CreateGate(x, y); };
  BoardHooks.HideWallAt = &HideWallAt;
  BoardPieceQueries.WallStrengthAt = &WallStrengthAt;
  BoardPieceQueries.IsGateAt = &IsGateAt;
  BoardPieceQueries.IsGateClosedAt = &IsGateClosedAt;
  BoardPieceQueries.GateBlocksPathAt = &GateBlocksPathAt;
}

}  // namespace orvane
