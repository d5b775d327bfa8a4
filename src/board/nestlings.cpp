/*
 * Runs the keys and caged nestlings of a level: a lying key is picked up, dragged, walks along a
 * found path and either comes to rest on its target cell or opens one chain of the cage there. The
 * last chain frees the nestling, which flies to a nest panel, and the level win begins once the
 * freed and the saved ones together reach the level's number. The grids NestlingSprites and
 * KeySprites hold a sprite per created cell, and visibility tells whether a piece is really there.
 * The rest of the game reaches this code through the hooks set in RegisterNestlingsAndBoss, so
 * that has to run before a board is built. Teardown kills the sprites and empties both grids.
 */
#include "board/nestlings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_fx.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/boss_cat.h"
#include "board/cats.h"
#include "board/destruction.h"
#include "board/level_flow.h"
#include "board/level_outcome.h"
#include "board/level_panels.h"
#include "board/location.h"
#include "board/match_search.h"
#include "board/path_search.h"
#include "board/turn_end.h"
#include "engine/angle_tables.h"
#include "engine/effect_sprites.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/sound_service.h"

namespace orvane {

// One sprite serves every drag. Its pX and pY name the cell the key was taken from, and -1 in them
// means that no key is in hand.
TDragedKey* DragedKey = nullptr;
TNestlingHooks NestlingHooks;

namespace {

constexpr int32_t kFrames = 16;
// Larger than any distance on the screen, so the first "is it still getting closer" comparison
// after a new aim always passes.
constexpr double kFarAway = 77777.0;
constexpr int32_t kKeyZ = 9999;
// A freed nestling rises to this depth when it leaves the cage, and the sparkles at kSaluteZ lie
// one step above it.
constexpr int32_t kFlightZ = 5000;
constexpr int32_t kSaluteZ = 5001;
// Offsets of the chains from the nestling's top left corner, indexed by the chain's place in
// FChains. With four entries, a nestling can carry at most four chains.
constexpr std::array<TPoint2, 4> kChainOffsets{{{12.0f, 55.0f}, {20.0f, 50.0f}, {10.0f, 40.0f}, {10.0f, 40.0f}}};
// A nestling's picture is 130 x 130; a key's anchor lies lower so that it seems to rest on the tile.
constexpr TPoint2 kNestlingAnchor{65.0f, 65.0f};
constexpr TPoint2 kKeyAnchor{65.0f, 93.0f};
constexpr const char* kKeyFx = "Key_1_Fx.xml";

// When set, it replaces the default sound path of PieceSound entirely.
TPieceSoundRoutine SoundRoutine = nullptr;
// Whoever answered "a walking bonus ends here" before the keys joined the question keeps answering.
bool (*PreviousTargetedByBonus)(TCoord2) = nullptr;

// On these locations the cells change place during play, so lying keys and caged nestlings take
// their position from the cell again on each move instead of keeping the one set at creation.
bool BoardMoves() {
  return LocationOptions.FKind == lockind_Water_1 || LocationOptions.FKind == lockind_Train ||
         LocationOptions.FKind == lockind_River_1;
}

// The range check comes before the array access, so callers may pass a cell off the grid and get
// null.
TNestlingSprite* NestlingAt(int32_t x, int32_t y) { return InGrid(x, y) ? NestlingSprites[x][y] : nullptr; }
TKeySprite* KeyAt(int32_t x, int32_t y) { return InGrid(x, y) ? KeySprites[x][y] : nullptr; }

// The cursor sprites are placed again after the change, so the new picture does not wait for the
// next mouse movement.
void SetCursorPicture(std::string_view name) {
  if (CursorSprite == nullptr) return;
  CursorSprite->WriteImageName(name);
  MoveCursorSprites();
}

// Visits the engine's sprites of class T, derived classes included. Without an engine nothing is
// visited, so the counts built on it come out as zero.
template <class T, class F>
void ForEachOfClass(F&& action) {
  if (SceneEngine == nullptr) return;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    if (auto* sprite = dynamic_cast<T*>(SceneEngine->Items(i))) action(*sprite);
  }
}

// Takes the short kind, not the field code: 1 gives "Key_1_idle.image". Lying keys store the field
// code, which is 70 higher, while dragged and walking keys store the short kind.
std::string KeyPicture(int32_t kind) { return "Key_" + std::to_string(kind) + "_idle.image"; }

// The point a walking key heads for on a cell, rounded to whole pixels because the walk works with
// integer targets.
TCoord2 KeyWalkTarget(TCoord2 cell) {
  const TLevelSprite* sprite = LevelSpriteAt(cell.x, cell.y);
  if (sprite == nullptr) return TCoord2{};
  return TCoord2{RoundEven(sprite->Center().x + KeyWalkOffset.x), RoundEven(sprite->Center().y + KeyWalkOffset.y)};
}

// A hidden key sprite answers too, since only its depth is wanted. The row formula stands in for a
// cell that has no key sprite.
int32_t KeyZAt(TCoord2 cell) {
  if (const TKeySprite* key = KeyAt(cell.x, cell.y)) return key->Z();
  return CellZStep * cell.y + BirdZOffset;
}

// The nest that nest index `index` names: the row's sprite when it stands, else its table position.
TPoint2 NestPoint(int32_t index) {
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
  if (index >= 0 && static_cast<size_t>(index) < NestPanels.size() && NestPanels[static_cast<size_t>(index)] != nullptr) {
    const TPanelNestSprite* nest = NestPanels[static_cast<size_t>(index)];
    return TPoint2{nest->X(), nest->Y()};
  }
  const TPoint p = NestPosition(LevelData.NestlingsMaxCommon, index);
  return TPoint2{static_cast<float>(p.x), static_cast<float>(p.y)};
}

// The key lands on a cell that holds a piece a drop allows under it: that piece is covered and goes.
void ClearCoveredPieces(TCoord2 cell) {
  // The bird's sprite stays in its grid and is only hidden, so its egg, bound and growth state is
  // reset here; otherwise the next bird shown on this cell could inherit it. Once hidden it also
  // counts as empty for the match search.
  if (TBirdSprite* bird = BirdSpriteAt(cell.x, cell.y)) {
    bird->SetScaleX(1.0f);
    bird->SetScaleY(1.0f);
    bird->FGrowOffset = TPoint2{};
    bird->UpdatePosition(LevelSpriteAt(cell.x, cell.y));
    bird->FEgg = false;
    bird->FBounded = false;
    bird->FSmallBounded = false;
    bird->FAnimStage = 0;
    if (bird->FEggSprite != nullptr) {
      bird->FEggSprite->SetVisible(false);
      bird->FEggSprite->FAnimStage = 0;
    }
    if (bird->FLightSprite != nullptr) bird->FLightSprite->SetVisible(false);
    bird->SetVisible(false);
  }
  if (BoardHooks.HideWallAt != nullptr) BoardHooks.HideWallAt(cell);
  if (NestlingHooks.RemoveCatShadowAt != nullptr) NestlingHooks.RemoveCatShadowAt(cell);
}

// The landed key may complete groups; a key that changed nothing ends the turn.
void ResolveKeyLanding() {
  // Expects the key to be shown and the covered pieces to be gone already, because the search
  // reads the sprites as they stand now.
  TMatchResult found;
  FindMatches(found);
  // Noted before the list is handed over, so the test at the end does not depend on what the
  // destruction leaves in it.
  const bool groups = !found.BirdsGroups.empty();
  if (groups) DestroyMatchedGroups(found.BirdsGroups, 0, false);
  if (!found.Cats.empty() && DestructionHooks.KillMatchedCats != nullptr) DestructionHooks.KillMatchedCats(found.Cats);
  // Asked only when neither groups nor cats were found. This includes an open result panel, for
  // which FindMatches reports nothing.
  if (!groups && found.Cats.empty() && DestructionHooks.EndTurn != nullptr) DestructionHooks.EndTurn();
}

// Four sparkles orbit the cage that a key opened. The random draws keep their order (shuffle, then per
// sparkle its rate, x, y and delay) so that a seeded game repeats.
void LaunchSalutes(float x, float y) {
  TArrayOfPoint offsets{{0, -15}, {15, 0}, {0, 15}, {-15, 0}};
  ShufflePoints(offsets);
  for (int32_t i = 1; i <= 4; ++i) {
    // Each draw stands in a statement of its own because C++ does not fix the order in which
    // function arguments are evaluated. The value runs from 1 to 100, so the division below never
    // meets zero: 1 gives a rate of 0.06, 100 gives 0.03525.
    const int32_t r = Random(100) + 1;
    const TPoint d = offsets[static_cast<size_t>(i - 1)];
    const float px = x + 60.0f + static_cast<float>(Random(35) + d.x - 25);
    const float py = y + 60.0f + static_cast<float>(Random(50) + d.y - 25);
    // The delay grows with the number of the sparkle: the first starts at once, the second after
    // 10 to 14, the fourth after 30 to 42.
    const float delay = static_cast<float>((Random(5) + 10) * (i - 1));
    // The remainder shifts the pictures by one, so sparkles 1, 2, 3 and 4 use files 2, 3, 4 and 1.
    const std::string name = "Key_1_Salute_Fx_" + std::to_string((i % 4) + 1) + ".xml";
    CreateOrbitingParticleFx(name, TPoint2{px, py}, kSaluteZ, 0.025f / static_cast<float>(r) + 0.035f, 15, 40.0f,
                             &Archives.Particles_1, TPoint2{50.0f, 50.0f}, TPoint2{-1.0f, -1.0f}, delay);
  }
}

// Has to be called while the arriving key still counts as moving, hence the limit of 1 rather than
// 0. With one other key still walking the sum is 2 and the shared loop plays on.
void StopMoveSoundIfLast() {
  const int32_t bonuses = NestlingHooks.CountMovingBonuses != nullptr ? NestlingHooks.CountMovingBonuses() : 0;
  if (bonuses + CountMovingKeys() <= 1) PieceSound(msg_Stop, sfx_object_move);
}

// The last nestling is free: the level is decided now, though it is won only when the nestling lands.
void BeginNestlingWin() {
  // When the win is refused, the drag is left as it is.
  if (!BeginLevelWin()) return;
  MouseDown = false;
  // The drag sounds would otherwise play on until the result panel opens.
  StopDragLoopSounds();
  // Cancelling comes before resetting: it needs the stored cell to give the lying key its normal
  // look back, and resetting erases that cell.
  CancelKeyDrag();
  ResetKeyDrag();
}

// Keys are asked first, then the question passes to the function that was registered earlier, if
// there is one.
bool IsTargetedByBonusOrKey(TCoord2 cell) {
  if (IsTargetedByKey(cell)) return true;
  return PreviousTargetedByBonus != nullptr && PreviousTargetedByBonus(cell);
}

// A caught cat released its key onto the cell.
void ShowKeyAt(TCoord2 cell) {
  // The key sprite was made with the board and has been waiting hidden. Its kind is set before
  // StartFx, which refuses any kind but KeyCode.
  TKeySprite* key = KeyAt(cell.x, cell.y);
  if (key == nullptr) return;
  key->FKind = KeyCode;
  key->SetEffect(beNormal);
  key->SetVisible(true);
  key->StartFx();
}

// The landing key takes the place of a cat that was only announced by its shadow.
void RemoveCatShadowAt(TCoord2 cell) {
  TCatSprite* cat = CatSpriteAt(cell.x, cell.y);
  if (cat == nullptr || !cat->FNewShadow) return;
  cat->FNewShadow = false;
  if (cat->FNewShadowSprite == nullptr) return;
  cat->FNewShadowSprite->SetVisible(false);
  // A fall that was scheduled already would otherwise still bring the cat down onto the key.
  cat->FNewShadowSprite->FAnimStage = CatDropNone;
}

}  // namespace

// --- Sounds ----------------------------------------------------------------------------------------------

void SetPieceSoundRoutine(TPieceSoundRoutine Routine) { SoundRoutine = Routine; }

// An installed routine gets no volume and has to see to that itself; the default path applies the
// sound volume from the options.
void PieceSound(TKM_Message Msg, int32_t Index, bool Loop, float Speed) {
  if (SoundRoutine != nullptr) {
    SoundRoutine(Msg, Index, Loop, Speed);
    return;
  }
  SoundFxCommand(Msg, Index, Loop, GameOptions.SoundFxVolume, Speed);
}

// --- Caged nestlings -------------------------------------------------------------------------------------

void TNestlingSprite::UpdatePosition(const TLevelSprite* LevelSprite, TPoint2 Offset) {
  // Without a cell sprite the nestling stays where it was. Chains are placed from X() and Y()
  // after these are written: with the cell's centre at x 200 and no offset, the nestling goes to
  // 135 and its first chain to 147.
  if (LevelSprite == nullptr) return;
  WriteX(LevelSprite->Center().x + Offset.x - kNestlingAnchor.x);
  WriteY(LevelSprite->Center().y + Offset.y - kNestlingAnchor.y);
  for (size_t i = 0; i < FChains.size(); ++i) {
    if (FChains[i] == nullptr) continue;
    FChains[i]->WriteX(X() + kChainOffsets[i].x);
    FChains[i]->WriteY(Y() + kChainOffsets[i].y);
  }
}

// Keeps the first Count chains and kills the rest. With three chains and a Count of 2, the third
// goes. A negative Count is taken as 0, and one beyond the size changes nothing.
void TNestlingSprite::DropChainsFrom(int32_t Count) {
  const size_t keep = static_cast<size_t>(std::max(Count, 0));
  for (size_t i = keep; i < FChains.size(); ++i) {
    if (FChains[i] != nullptr) FChains[i]->Dead();
  }
  // The list is cut after the kills so that no pointer to a dead chain remains for drawing or
  // moving.
  if (FChains.size() > keep) FChains.resize(keep);
}

void TNestlingSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // Checked after the base step as well, since a dead nestling must not be placed again.
  if (isDead()) return;
  if (BoardMoves()) UpdatePosition(LevelSpriteAt(pX, pY), NestlingCellOffset);
}

void TNestlingSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  // Chains are set to manual rendering, so they appear only through this loop, on top of the
  // nestling that was drawn just before.
  for (TNestlingChainSprite* chain : FChains) {
    if (chain != nullptr && chain->Visible()) chain->DoDraw();
  }
}

// A sprite is made for the cell even if the level puts no nestling there; it then stays hidden and
// IsNestlingAt answers false.
void CreateNestling(int32_t x, int32_t y) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (cell == nullptr || SceneEngine == nullptr) return;
  auto* nestling = CreateSprite<TNestlingSprite>(SceneEngine);
  NestlingSprites[x][y] = nestling;
  nestling->pX = x;
  nestling->pY = y;
  const int32_t code = LevelData.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
  nestling->WriteImageName("Nestling_1_anim_caged.image");
  nestling->SetAnimCount(kFrames);
  nestling->WriteAnimStart(0);
  nestling->SetAnimLooped(true);
  nestling->SetAnimPlayMode(pmPingPong);
  nestling->SetAnimSpeed(0.28f);
  nestling->SetDoAnimate(true);
  nestling->SetScaleX(1.0f);
  nestling->SetScaleY(1.0f);
  nestling->WriteZ(cell->Z() + BirdZOffset);
  if (IsNestlingCode(code)) {
    nestling->FKind = code;
    nestling->SetVisible(true);
    // A random frame of the sixteen (never the frame before the first).
    nestling->SetAnimPos(static_cast<float>(Random(kFrames)));
  } else {
    nestling->SetVisible(false);
  }
  // The picture is matched to the random position at once, with the fraction cut off, so the first
  // drawn frame is already the chosen one.
  nestling->WritePatternIndex(static_cast<int32_t>(nestling->AnimPos()));
  // The kind carries the number of chains: 62 means two, and two keys are then needed to free the
  // nestling.
  nestling->FChainsCount = nestling->FKind - 60;
  for (int32_t i = 1; i <= nestling->FChainsCount; ++i) {
    auto* chain = CreateSprite<TNestlingChainSprite>(SceneEngine);
    chain->WriteImageName("Nestling_1_chain_" + std::to_string(i) + ".image");
    chain->SetManualRender(true);
    chain->SetVisible(true);
    chain->WriteZ(nestling->Z());
    nestling->FChains.push_back(chain);
  }
  // Done after the chains exist because it places them along with the nestling.
  nestling->UpdatePosition(cell, NestlingCellOffset);
  nestling->FStartPos = TPoint2{nestling->X(), nestling->Y()};
}

// A freed nestling keeps its grid entry but is hidden, so visibility decides. Off the grid the
// answer is false.
bool IsNestlingAt(int32_t x, int32_t y) {
  const TNestlingSprite* nestling = NestlingAt(x, y);
  return nestling != nullptr && nestling->Visible();
}

// --- Lying keys ------------------------------------------------------------------------------------------

TKeySprite::~TKeySprite() { KillFx(FFx); }

void TKeySprite::UpdatePosition(const TLevelSprite* LevelSprite, TPoint2 Offset) {
  if (LevelSprite == nullptr) return;
  WriteX(LevelSprite->Center().x + Offset.x - kKeyAnchor.x);
  WriteY(LevelSprite->Center().y + Offset.y - kKeyAnchor.y);
}

// May be called repeatedly: a running effect is kept, and a launch that yields nothing simply
// leaves the key without glitter. Manual rendering lets DoDraw paint the effect directly over its
// key.
void TKeySprite::StartFx() {
  if (FKind != KeyCode || FxAlive(FFx)) return;
  FFx = ParticleManager.Launch(kKeyFx, TPoint2{X(), Y()});
  if (FFx == nullptr) return;
  FFx->SetManualRender(true);
  (void)FFx->ParseEmittersRecord(kKeyFx, Archives.Particles_1);
}

void TKeySprite::StopFx() { KillFx(FFx); }

void TKeySprite::UpdateFx() {
  // Comes first so that an effect which has run out is dropped before it is moved or updated.
  ForgetEndedFx(FFx);
  if (FFx == nullptr) return;
  if (FKind == KeyCode) FFx->MoveTo(TPoint2{X(), Y()}, false);
  FFx->Update(0.01f);
}

void TKeySprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  UpdateFx();
  if (BoardMoves()) UpdatePosition(LevelSpriteAt(pX, pY), KeyCellOffset);
}

void TKeySprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  RenderFx(FFx);
}

// Like the nestlings, a key sprite is prepared for the cell whether or not a key lies there. Its
// kind is KeyCode even while hidden, so the kind alone says nothing about a key being present.
void CreateKey(int32_t x, int32_t y) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (cell == nullptr || SceneEngine == nullptr) return;
  auto* key = CreateSprite<TKeySprite>(SceneEngine);
  KeySprites[x][y] = key;
  key->pX = x;
  key->pY = y;
  key->FKind = KeyCode;
  key->WriteImageName(KeyPicture(key->FKind - 70));
  key->UpdatePosition(cell, KeyCellOffset);
  key->FStartPos = TPoint2{key->X(), key->Y()};
  key->WriteZ(cell->Z() + BirdZOffset);
  const bool lies = LevelData.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)] == KeyCode;
  key->SetVisible(lies);
  if (lies) key->StartFx();
}

// Stays true while the key is dragged, because picking it up only changes its effect. The sprite
// is hidden when the walk starts.
bool IsKeyAt(int32_t x, int32_t y) {
  const TKeySprite* key = KeyAt(x, y);
  return key != nullptr && key->Visible();
}

// --- The dragged key -------------------------------------------------------------------------------------

void TDragedKey::AsssignBonus(const TKeySprite& Value) {
  // Converts the field code to the short kind that KeyPicture and StartKeyMove expect, 71 becoming
  // 1. Copying the cell below is what marks a drag as running.
  FKind = Value.FKind - 70;
  WriteImageName(Value.ImageName());
  pX = Value.pX;
  pY = Value.pY;
  WriteX(Value.X());
  WriteY(Value.Y());
}

void TDragedKey::StopFx() { KillFx(FFx); }

void TDragedKey::Hide() {
  SetVisible(false);
  StopFx();
}

// Lays out the picture as a free quad. The upper corners, 1 and 2, follow the cursor exactly; the
// lower ones, 3 and 4, hang from the lagging point pDelta and sway up to 5 pixels sideways, so the
// key seems to dangle.
void TDragedKey::RecalculateCoordinates(float iX, float iY) {
  const float w = static_cast<float>(PatternWidth()) * ScaleX();
  const float h = static_cast<float>(PatternHeight()) * ScaleY();
  const float sway = static_cast<float>(std::sin(FTimeCounter * 0.75) * 5.0);
  FX1 = iX;
  FY1 = iY;
  FX2 = iX + w;
  FY2 = iY;
  // The key's lag snaps to its limit at once rather than closing in by steps as the bird's does.
  auto chase = [](float lag, float lead, float limit) {
    // With a limit of 35 and a lag of 100: a lead of 105 is near enough and is taken over, a lead
    // of 120 moves the lag by 4 to 104, and a lead of 160 pulls it straight to 125, exactly the
    // limit behind.
    if (std::fabs(lag - lead) < 10.0f) return lead;
    if (lead <= lag) return lag - lead <= limit ? lag - 4.0f : lead + limit;
    return lag - lead < -limit ? lead - limit : lag + 4.0f;
  };
  pDelta.x = chase(pDelta.x, iX, 35.0f);
  pDelta.y = chase(pDelta.y, iY, 22.0f);
  FX3 = pDelta.x + w + sway;
  FY3 = pDelta.y + h;
  FX4 = pDelta.x + sway;
  FY4 = pDelta.y + h;
}

void TDragedKey::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || !Visible()) return;
  // At 0.1 per move one full sway takes about 84 moves. The counter starts again past 31400 so
  // that it cannot grow without end.
  FTimeCounter += 0.1;
  if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
  RecalculateCoordinates(static_cast<float>(CursorX) + KeyDragOffset.x, static_cast<float>(CursorY) + KeyDragOffset.y);
}

void TDragedKey::DoDraw() {
  if (!isDead()) TAnimatedSprite::DoDraw();
}

// The key starts hidden and with no source cell. Later drags reuse this sprite through PickUpKey,
// so it has to exist before the first pick-up, which otherwise answers false.
void CreateDragedKey() {
  if (SceneEngine == nullptr) return;
  DragedKey = CreateSprite<TDragedKey>(SceneEngine);
  DragedKey->WriteImageName(KeyPicture(1));
  DragedKey->pX = -1;
  DragedKey->pY = -1;
  DragedKey->WriteZ(kKeyZ);
  DragedKey->SetScaleX(1.0f);
  DragedKey->SetScaleY(1.0f);
  DragedKey->SetMoved(true);
  DragedKey->SetVisible(false);
  DragedKey->WriteDrawMode(3);
}

bool IsKeyDragged() { return DragedKey != nullptr && DragedKey->pX != -1 && DragedKey->pY != -1; }

// A refusal changes nothing. On success the lying key stays visible in the additive effect as the
// mark of where the drag began.
bool PickUpKey(TCoord2 cell) {
  if (DragedKey == nullptr || !InPlayArea(cell) || !IsKeyAt(cell.x, cell.y)) return false;
  TKeySprite* key = KeySprites[cell.x][cell.y];
  PieceSound(msg_Start, sfx_key_pick);
  PieceSound(msg_Start, sfx_key_loop, true);
  key->SetEffect(beAdd);
  DragedKey->AsssignBonus(*key);
  // As for a bird: the quad is laid out once now, or it would show one frame at its old corners.
  const TPoint2 at{static_cast<float>(CursorX) + KeyDragOffset.x, static_cast<float>(CursorY) + KeyDragOffset.y};
  // The lag starts at the cursor; a value left from the previous drag would stretch the key across
  // the board.
  DragedKey->pDelta = at;
  DragedKey->RecalculateCoordinates(at.x, at.y);
  DragedKey->SetVisible(true);
  SetCursorPicture("Cursor_image_drag.image");
  return true;
}

// Returns false without a path, and the key then stays in hand. After a start, the source cell is
// not cleared here; ResetKeyDrag does that without touching the lying key.
bool DropKey(TCoord2 cell) {
  if (!IsKeyDragged()) return false;
  TAlgPathResult found;
  FindPath(TCoord2{DragedKey->pX, DragedKey->pY}, cell, found);
  if (!found.PathWasFind) return false;
  if (BoardInputHooks.ClearPathPreview != nullptr) BoardInputHooks.ClearPathPreview();
  StartKeyMove(found.Path, DragedKey->FKind);
  SetCursorPicture("Cursor_image.image");
  return true;
}

// Puts the key back: the lying sprite gets its normal look and its glitter again. It may be called
// with nothing in hand, in which case it still restores the plain cursor.
void CancelKeyDrag() {
  if (DragedKey == nullptr) return;
  if (DragedKey->pX != -1 && DragedKey->pY != -1) {
    if (TKeySprite* key = KeyAt(DragedKey->pX, DragedKey->pY)) {
      key->SetEffect(beNormal);
      key->StartFx();
    }
  }
  DragedKey->pX = -1;
  DragedKey->pY = -1;
  DragedKey->Hide();
  SetCursorPicture("Cursor_image.image");
}

// Ends the drag without showing anything on the source cell or changing the cursor, which suits a
// key that has already walked off or been torn down.
void ResetKeyDrag() {
  if (DragedKey == nullptr) return;
  DragedKey->pX = -1;
  DragedKey->pY = -1;
  DragedKey->Hide();
}

// --- The walking key -------------------------------------------------------------------------------------

TMovedKeySprite::~TMovedKeySprite() { KillFx(FFx); }

TCoord2 TMovedKeySprite::TargetOnCell(TCoord2 Cell) const { return KeyWalkTarget(Cell); }

int32_t TMovedKeySprite::ZOnCell(TCoord2 Cell) const { return KeyZAt(Cell); }

// The end of a walk, with two outcomes: without a visible nestling on the target the key comes to
// rest there, otherwise it is used up on the cage.
void TMovedKeySprite::Arrive() {
  // Must stay ahead of FKilled, because the count behind it still includes this key. Reversed, the
  // sound would stop while another piece is walking.
  StopMoveSoundIfLast();
  WriteAlpha(0);
  FKilled = true;
  (void)HookTutorialAllows(3, TCoord2{1, 1});
  // The target is the last cell of the path, which therefore must not be empty.
  const TCoord2 target = FMovePath.back();
  TNestlingSprite* nestling = NestlingAt(target.x, target.y);
  if (nestling == nullptr || !nestling->Visible()) {
    if (TKeySprite* key = KeyAt(target.x, target.y)) {
      // Back to the field code, 1 becoming 71, as StartFx compares against KeyCode.
      key->FKind = FKind + 70;
      key->SetVisible(true);
      key->SetScaleX(1.0f);
      key->SetScaleY(1.0f);
      key->StartFx();
    }
    // Covered pieces go before the search in ResolveKeyLanding, or a bird under the key could
    // still be found as part of a group.
    ClearCoveredPieces(target);
    KillFx(FFx);
    ResolveKeyLanding();
    return;
  }

  LaunchSalutes(X(), Y());
  // One key opens one chain. From 3 the count falls to 2, the chain at index 2 is dropped, and the
  // opening animation of chain 3 plays in its place.
  nestling->FChainsCount -= 1;
  const int32_t n = std::max(nestling->FChainsCount, 0);
  nestling->DropChainsFrom(n);
  if (n > 0) {
    PieceSound(msg_StopLast, sfx_nestling_chain);
    PieceSound(msg_Start, sfx_nestling_chain);
    AddLevelScore(ScoreCageChainOpened);
    CreateFadingSpriteAnimationFx("Nestling_1_chain_" + std::to_string(n + 1) + "_open.image",
                                  TPoint2{nestling->X(), nestling->Y()}, 1.0f, nestling->Z() + 1, kFrames, 0.5f, 0,
                                  beNormal, 7.0f);
  } else {
    // The last chain has no fading effect here; CreateKilledNestling shows it opening as part of
    // the freed sprite.
    PieceSound(msg_StopLast, sfx_nestling_open);
    PieceSound(msg_Start, sfx_nestling_open);
    AddLevelScore(ScoreNestlingFreed);
    nestling->SetVisible(false);
    // The caged sprite's place and a depth one higher are handed on, so the freed nestling appears
    // exactly where the caged one vanished.
    CreateKilledNestling(nestling->FKind, target.x, target.y, nestling->Z() + 1, nestling->X(), nestling->Y());
  }
  KillFx(FFx);
}

// Kind is the short kind. Without a start cell no walker is made, the lying key is left untouched
// and the result is null.
TMovedKeySprite* StartKeyMove(const TCoords2Array& Path, int32_t Kind) {
  const TLevelSprite* startCell = CountMoveAndFindStartCell(Path);
  if (startCell == nullptr) return nullptr;
  const TCoord2 start = Path.front();
  TKeySprite* source = KeyAt(start.x, start.y);

  auto* walker = CreateSprite<TMovedKeySprite>(SceneEngine);
  walker->FKind = Kind;
  walker->pX = start.x;
  walker->pY = start.y;
  walker->WriteImageName(KeyPicture(Kind));
  // The walker takes its position from the lying key before BeginWalk, so the walk starts where
  // the key was seen.
  if (source != nullptr) {
    walker->WriteX(source->X());
    walker->WriteY(source->Y());
  }
  walker->SetVisible(true);
  walker->SetMoved(true);
  walker->BeginWalk(Path);
  // The loop is stopped before it starts again, so several walking pieces share one sound, now at
  // the pitch of the newest walker.
  PieceSound(msg_Stop, sfx_object_move);
  PieceSound(msg_Start, sfx_object_move, true, walker->MoveSoundPitch());
  walker->FKilledCounter = 8.0;
  walker->LaunchFirstTrail(*startCell);
  if (source != nullptr) {
    source->SetEffect(beNormal);
    // Hidden only after the walker exists, and from then on CountKeys counts the walker in its
    // stead.
    source->SetVisible(false);
    // The glitter would keep running unseen on the empty cell and hold a manager slot.
    source->StopFx();
  }
  return walker;
}

// --- The freed nestling ----------------------------------------------------------------------------------

TKilledNestlingSprite::~TKilledNestlingSprite() { KillFx(FFX); }

// The heading is worked out once from the present position, so a new target or a jump needs a new
// call. Resetting the distance keeps an old, smaller value from ending the approach at once.
void TKilledNestlingSprite::AimAt(TCoord2 target) {
  FTarget = target;
  FMoveAngle = HeadingSteps(X(), Y(), FTarget.x, FTarget.y);
  FPreviousDistance = kFarAway;
}

// Drawn from back to front: opened cage, nestling, last chain, effect. The argument leaves out the
// nestling itself, so a hidden one still shows its parts.
void TKilledNestlingSprite::DrawParts(bool self) {
  if (FOpenedCageSprite != nullptr && FOpenedCageSprite->Visible()) FOpenedCageSprite->DoDraw();
  if (self) TAnimatedSprite::DoDraw();
  if (FLastChainSprite != nullptr && FLastChainSprite->Visible()) FLastChainSprite->DoDraw();
  RenderFx(FFX);
}

void TKilledNestlingSprite::DoDraw() {
  if (!isDead()) DrawParts(true);
}

void TKilledNestlingSprite::DoInvisibleDraw() {
  if (!isDead()) DrawParts(false);
}

// Adding to the saved count and dying happen in one call, so the sum of flying and saved nestlings
// does not dip between them.
void TKilledNestlingSprite::Land() {
  Player.NestlingsSaved += 1;
  if (FNestIndex >= 0 && static_cast<size_t>(FNestIndex) < NestPanels.size()) {
    TPanelNestSprite* nest = NestPanels[static_cast<size_t>(FNestIndex)];
    // The nestling sitting in the nest has been there hidden and takes over from the flying one.
    if (nest != nullptr && nest->FNestlingSprite != nullptr) nest->FNestlingSprite->SetVisible(true);
  }
  if (FLastChainSprite != nullptr) FLastChainSprite->Dead();
  if (FOpenedCageSprite != nullptr) FOpenedCageSprite->Dead();
  FLastChainSprite = nullptr;
  FOpenedCageSprite = nullptr;
  KillFx(FFX);
  Dead();
  // With three in the level, the landing that raises the saved count to 3 finishes the win that
  // was begun when the last one was freed.
  if (Player.NestlingsSaved >= LevelData.NestlingsMaxCommon) FinishLevelWin();
}

void TKilledNestlingSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  ForgetEndedFx(FFX);
  auto step = [this] {
    WriteX(static_cast<float>(X() + CosStep256(FMoveAngle) * FSpeed));
    WriteY(static_cast<float>(Y() + SinStep256(FMoveAngle) * FSpeed));
    if (FFX != nullptr) FFX->MoveTo(TPoint2{X(), Y()}, false);
  };
  // The stages run in order: 1 waits for the last chain to open, 2 plays the opening, 3 flies to
  // the nest, 4 slows down and shrinks, 5 lands. Other values do nothing.
  switch (FAnimStage) {
    case 1:
      // A missing or stopped chain counts as finished too, so the nestling cannot wait forever.
      if (FLastChainSprite == nullptr || !FLastChainSprite->DoAnimate() ||
          FLastChainSprite->AnimPos() >= static_cast<float>(kFrames - 1)) {
        FAnimStage = 2;
        SetDoAnimate(true);
      }
      break;
    case 2:
      if (DoAnimate() && AnimPos() < static_cast<float>(kFrames - 1)) {
        // The chain fades as the opening plays: frame 0 gives alpha 255, frame 5 gives 170, and
        // frame 15 would give 0.
        if (FLastChainSprite != nullptr)
          FLastChainSprite->WriteAlpha(std::clamp(RoundEven((15.0f - AnimPos()) * 17.0f), 0, 255));
        break;
      }
      if (FLastChainSprite != nullptr) FLastChainSprite->Dead();
      FLastChainSprite = nullptr;
      WriteZ(kFlightZ);
      SetAnim("Nestling_1_fly.image", 0, kFrames, 1.35f, true, pmPingPong);
      SetDoAnimate(true);
      if (FOpenedCageSprite != nullptr) FOpenedCageSprite->SetVisible(true);
      // Now the alpha of the empty cage, which fades by 5 a move and is gone after 51 moves.
      FTimeCounter = 255.0f;
      {
        const TPoint2 nest = NestPoint(FNestIndex);
        AimAt(TCoord2{RoundEven(nest.x) - 17, RoundEven(nest.y) - 50});
      }
      FAnimStage = 3;
      break;
    case 3: {
      // Speeds up from rest by 0.15 a move until FSpeedMax is reached.
      if (FSpeed < FSpeedMax) FSpeed += 0.15f;
      step();
      const double d = Distance(X(), Y(), FTarget.x, FTarget.y);
      if (d > 70.0) {
        FPreviousDistance = d;
      } else {
        // A short flight can get here before the fade is over, so the cage is made fully
        // transparent now.
        if (FOpenedCageSprite != nullptr) FOpenedCageSprite->WriteAlpha(0);
        FSpeed = 5.0f;
        const TPoint2 nest = NestPoint(FNestIndex);
        // The final approach aims 6 pixels lower than the flight did, from -50 to -44, and gets a
        // fresh heading from where the nestling is now.
        AimAt(TCoord2{RoundEven(nest.x) - 17, RoundEven(nest.y) - 44});
        FAnimStage = 4;
      }
      if (FAnimStage == 3 && FTimeCounter >= 0.0f) {
        FTimeCounter = std::max(FTimeCounter - 5.0f, 0.0f);
        if (FOpenedCageSprite != nullptr) FOpenedCageSprite->WriteAlpha(RoundEven(FTimeCounter));
      }
      break;
    }
    case 4: {
      if (AnimSpeed() < 2.0f) SetAnimSpeed(AnimSpeed() + 0.05f);
      if (FSpeed > 0.5f) FSpeed -= 0.3f;
      if (FSpeed <= 0.0f) FSpeed = 0.5f;
      step();
      // Uses the scale of the previous move to make up for the shrinking picture: at 0.8 it shifts
      // by 1 pixel right and down.
      const float shift = -(ScaleX() - 1.0f) * 5.0f;
      WriteX(X() + shift);
      WriteY(Y() + shift);
      const double d = Distance(X(), Y(), FTarget.x, FTarget.y);
      // At a distance of 70 the scale is about 0.996 and at 0 it is 0.8, so the nestling shrinks
      // smoothly from nearly full size.
      const float scale = static_cast<float>(d * 0.014 * 0.2 + 0.8);
      SetScaleX(scale);
      SetScaleY(scale);
      // A fixed heading may miss the exact point, so arrival is recognised by the distance no
      // longer falling instead of by reaching zero.
      if (d < FPreviousDistance) {
        FPreviousDistance = d;
      } else {
        FAnimStage = 5;
      }
      break;
    }
    case 5:
      Land();
      break;
    default:
      break;
  }
}

TKilledNestlingSprite* CreateKilledNestling(int32_t Kind, int32_t x, int32_t y, int32_t Z, float X, float Y) {
  if (SceneEngine == nullptr) return nullptr;
  auto* freed = CreateSprite<TKilledNestlingSprite>(SceneEngine);
  freed->FKind = Kind;
  freed->pX = x;
  freed->pY = y;
  // Nests fill left to right in the order of freeing; a level with more nestlings than nests (refused by
  // the level check) lands the extra ones in the last nest rather than past the row.
  const int32_t rowSize = std::clamp(LevelData.NestlingsMaxCommon, 1, MaxNestlingsPerLevel);
  // Subtracting one makes an index from the count: a sum of 2 names nest 1, and a sum of 0 is
  // raised from -1 to nest 0.
  freed->FNestIndex = std::clamp(CountFlyingNestlings() + Player.NestlingsSaved - 1, 0, rowSize - 1);
  freed->SetAnim("Nestling_1_anim_open.image", 0, kFrames, 0.35f, false, pmForward);
  // Held on its first frame until stage 2 lets it run, while the chain made below starts opening
  // at once.
  freed->SetDoAnimate(false);
  freed->FTimeCounter = 100.0f;
  freed->FSpeedMax = 13.0f;
  freed->FSpeed = 0.0f;
  freed->FPreviousDistance = kFarAway;
  freed->SetPos(X, Y);
  freed->WriteZ(Z);  // SetPos with a Z would not re-sort the draw list
  freed->SetVisible(true);
  freed->SetMoved(true);
  freed->FAnimStage = 1;

  auto* chain = CreateSprite<TAnimatedSprite>(SceneEngine);
  chain->SetAnim("Nestling_1_chain_1_open.image", 0, kFrames, 0.5f, false, pmForward);
  chain->SetDoAnimate(true);
  // Manual rendering leaves the chain and the cage to DrawParts, which keeps them in order around
  // the nestling.
  chain->SetManualRender(true);
  chain->SetVisible(true);
  chain->SetPos(X, Y);
  freed->FLastChainSprite = chain;
  auto* cage = CreateSprite<TAnimatedSprite>(SceneEngine);
  cage->WriteImageName("Cage_1_opened.image");
  cage->SetManualRender(true);
  cage->SetVisible(false);
  cage->SetPos(X, Y);
  freed->FOpenedCageSprite = cage;

  // Comes after the sprite was made visible, because it counts itself. With three in the level,
  // one saved and one in flight, this one makes 3 and the win begins.
  if (CountFlyingNestlings() + Player.NestlingsSaved >= LevelData.NestlingsMaxCommon) BeginNestlingWin();
  return freed;
}

// --- Counts ----------------------------------------------------------------------------------------------

int32_t CountNestlings() {
  int32_t count = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x)
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y)
      if (IsNestlingAt(x, y)) ++count;
  return count;
}

// Adds lying keys, those carried by cats and those walking. A dragged key needs no count of its
// own because its lying sprite is still visible.
int32_t CountKeys(bool WithCarriers) {
  int32_t count = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x)
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y)
      if (IsKeyAt(x, y)) ++count;
  if (NestlingHooks.CountKeyCarryingCats != nullptr) count += NestlingHooks.CountKeyCarryingCats(WithCarriers);
  ForEachMovingPiece<TMovedKeySprite>([&](const TMovedKeySprite& walker) {
    if (walker.Visible() && !walker.isDead()) ++count;
  });
  return count;
}

// An arrived key no longer counts, though its sprite may still exist.
int32_t CountMovingKeys() {
  int32_t count = 0;
  ForEachMovingPiece<TMovedKeySprite>([&](const TMovedKeySprite& walker) {
    if (!walker.FKilled && !walker.isDead()) ++count;
  });
  return count;
}

int32_t CountFlyingNestlings() {
  int32_t count = 0;
  ForEachOfClass<TKilledNestlingSprite>([&](const TKilledNestlingSprite& freed) {
    if (freed.Visible() && !freed.isDead()) ++count;
  });
  return count;
}

// Compares the last cell of each walker's path, so cells merely crossed on the way are not
// reserved. Once the key has arrived, the cell is free of this claim.
bool IsTargetedByKey(TCoord2 cell) {
  bool targeted = false;
  ForEachMovingPiece<TMovedKeySprite>([&](const TMovedKeySprite& walker) {
    if (!walker.FKilled && !walker.isDead() && !walker.FMovePath.empty() && walker.FMovePath.back() == cell)
      targeted = true;
  });
  return targeted;
}

// --- Teardown --------------------------------------------------------------------------------------------

void KillAllNestlings() {
  for (auto& column : NestlingSprites) {
    for (TNestlingSprite*& nestling : column) {
      if (nestling == nullptr) continue;
      nestling->FChainsCount = 0;
      // The chains are sprites of their own and would outlive the nestling if they were not killed
      // with it.
      nestling->DropChainsFrom(0);
      KillFx(nestling->FFx);
      nestling->Dead();
      // Clearing the entry makes IsNestlingAt answer false and keeps later code from reaching a
      // dead sprite. KillAllKeys does the same for its grid.
      nestling = nullptr;
    }
  }
}

void KillAllKeys() {
  for (auto& column : KeySprites) {
    for (TKeySprite*& key : column) {
      if (key == nullptr) continue;
      key->StopFx();
      key->Dead();
      key = nullptr;
    }
  }
}

void KillAllMovedKeys() {
  ForEachMovingPiece<TMovedKeySprite>([](TMovedKeySprite& walker) {
    KillFx(walker.FFx);
    walker.Dead();
  });
}

// Removes nestlings in flight without landing them, so the saved count does not change. They are
// in no grid and have to be looked up by class.
void KillAllKilledNestlings() {
  ForEachOfClass<TKilledNestlingSprite>([](TKilledNestlingSprite& freed) {
    KillFx(freed.FFX);
    if (freed.FLastChainSprite != nullptr) freed.FLastChainSprite->Dead();
    if (freed.FOpenedCageSprite != nullptr) freed.FOpenedCageSprite->Dead();
    freed.FLastChainSprite = nullptr;
    freed.FOpenedCageSprite = nullptr;
    freed.Dead();
  });
}

// --- Registration ----------------------------------------------------------------------------------------

void RegisterNestlingsAndBoss() {
  BoardHooks.CreateNestlingSprite = CreateNestling;
  BoardHooks.CreateKeySprite = CreateKey;
  BoardPieceQueries.IsCagedNestlingAt = IsNestlingAt;
  BoardPieceQueries.IsKeyAt = IsKeyAt;
  BoardPieceQueries.IsKeyDragged = IsKeyDragged;
  // Without this test a second registration would store the function as its own predecessor, and
  // the question would then call itself without end.
  if (BoardPieceQueries.IsTargetedByBonusOrKey != IsTargetedByBonusOrKey) {
    PreviousTargetedByBonus = BoardPieceQueries.IsTargetedByBonusOrKey;
    BoardPieceQueries.IsTargetedByBonusOrKey = IsTargetedByBonusOrKey;
  }
  TurnEndHooks.IsNestlingAt = IsNestlingAt;
  BoardInputHooks.PickUpKey = PickUpKey;
  BoardInputHooks.DropKey = DropKey;
  BoardInputHooks.CancelKeyDrag = CancelKeyDrag;
  BoardInputHooks.ResetKeyDrag = ResetKeyDrag;
  LoadingHooks.CreateDragedKey = [] { CreateDragedKey(); };
  // Every win lets the key go as well as the bird and the bonus.
  LevelFlowHooks.CancelDrags = [previous = std::move(LevelFlowHooks.CancelDrags)] {
    // The handler found at registration is wrapped, not replaced, and runs before the key is let
    // go.
    if (previous) previous();
    CancelKeyDrag();
    ResetKeyDrag();
  };
  CatPieceHooks.CountKeys = [] { return CountKeys(true); };
  CatPieceHooks.CountNestlings = [] { return CountNestlings(); };
  CatPieceHooks.ShowKeyAt = ShowKeyAt;
  NestlingHooks.CountKeyCarryingCats = [](bool) { return CountCatsCarrying("event_drop_key"); };
  NestlingHooks.RemoveCatShadowAt = RemoveCatShadowAt;
  AddBoardTeardown("nestlings and keys", [] {
    KillAllMovedKeys();
    KillAllKilledNestlings();
    KillAllNestlings();
    KillAllKeys();
    // Resetting is enough here: the lying keys are gone by now, so there is no source to restore.
    ResetKeyDrag();
  });
  RegisterBossCat();
}

// Forgets the pointers without killing any sprite, so it belongs after the teardown. The hooks are
// empty afterwards until RegisterNestlingsAndBoss runs again.
void ResetNestlings() {
  DragedKey = nullptr;
  NestlingHooks = TNestlingHooks{};
  SoundRoutine = nullptr;
  PreviousTargetedByBonus = nullptr;
}

}  // namespace orvane
