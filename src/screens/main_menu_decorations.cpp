/*
 * Builds the scenery around the main menu and moves it in two sets, one by day and one by night.
 * The menu reaches it through the hooks set in RegisterMainMenuDecorations, so registration has to
 * come before the menu is created. Creation puts the sprites into SceneEngine and keeps plain
 * pointers to them. A switch of time shows the incoming set, the menu's tick then fades the night
 * pictures in or out over the day ones, and at the end of the fade the covered set is hidden.
 * Between these calls the sprites run their own small routines in DoMove.
 */
#include "screens/main_menu_decorations.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/angle_tables.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "screens/main_menu.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"

namespace orvane {

// These pointers refer to sprites that belong to the engine. Null means the sprite does not exist
// at the moment, so the routines below test for it before they touch one.
TMainMenu_Logotip* MainMenuLogotip = nullptr;
TAnimatedSprite* MainMenuFlash = nullptr;
std::array<TTextureOffsetSprite*, 2> MainMenuRain{};
TTextureOffsetSprite* MainMenuDayClouds = nullptr;
TAnimatedSprite* MainMenuNightClouds = nullptr;
TMM_MainMenu_TrainSmoke* MainMenuTrainSmoke = nullptr;
std::array<TMM_MainMenu_FrontLeaf*, 3> DayFrontLeafs{};
std::array<TMM_MainMenu_FrontLeaf*, 3> NightFrontLeafs{};
TMainMenu_Squirrel* MainMenuSquirrel = nullptr;
TMainMenu_Cat* MainMenuCat = nullptr;
TMainMenu_Tree_1* DayTree1 = nullptr;
TMainMenu_Tree_2* DayTree2 = nullptr;
TMainMenu_Tree_1* NightTree1 = nullptr;
TMainMenu_Tree_2* NightTree2 = nullptr;
std::array<TAnimatedSprite*, 2> NightLightning{};
// A bird can end its own life after flying off, so each one is given the address of its pointer
// here and clears it when it goes.
TMM_StartGameBird* DayBirdLeft = nullptr;
TMM_StartGameBird* DayBirdRight = nullptr;
TMM_StartGameBird* NightBirdLeft = nullptr;
TMM_StartGameBird* NightBirdRight = nullptr;

namespace {

constexpr uint8_t kStateCredits = 10;
// Base speed in scene units per tick. The stages of the squirrel scale it, for example 0.5 * 3.5 =
// 1.75 units per tick for the feet moving out.
constexpr float kSquirrelSpeed = 3.5f;
// Added to a day Z to get the night Z, which puts a night picture over its day twin: the first
// trunk goes from 30 to 1030. The day twin can therefore keep full alpha while the night one fades
// over it.
constexpr int32_t kNightZ = 1000;

int32_t Nearest(double value) { return RoundEven(value); }
// Uniform integer in [a, b].
int32_t RandomIn(int32_t a, int32_t b) { return a + Random(b - a + 1); }

// The manager is asked first whether this pointer with this serial is still alive, because a
// system may have ended by itself and left the pointer stale. The pointer is cleared in either
// case, so a second call does nothing.
void KillSystem(TXParticleSystem*& system, uint64_t serial) {
  if (system != nullptr && ParticleManager.IsPSAlive(system, serial)) system->Kill();
  system = nullptr;
}

// Dead() marks the sprite, which stays in the engine until the purge. Clearing the reference at
// once keeps later ticks from using a sprite that is about to be deleted.
template <class T>
void KillRef(T*& sprite) {
  if (sprite != nullptr) sprite->Dead();
  sprite = nullptr;
}

// ----- Wobble templates (corners top-left, top-right, bottom-right, bottom-left) -----

constexpr TTransformInfo On(double rx, double ry, double speed) { return {true, true, rx, ry, speed}; }
constexpr TTransformInfo OnX(double rx, double ry, double speed) { return {true, false, rx, ry, speed}; }
constexpr TTransformInfo Off(double rx = 0, double ry = 0, double speed = 0) { return {false, false, rx, ry, speed}; }

constexpr TTransformInfoClass kLogoTemplate{On(5, 10, 4), On(5, 12, 5), On(0, -8, 3), On(4, 0, 4)};
// In the trunk templates the top corners move and the bottom ones are fixed, so the foot stays
// planted. The first corner also drives most leaves in TMainMenu_Tree_1::DoMove: a change to its
// speed or RadiusY moves them as well.
constexpr TTransformInfoClass kDayTree1Trunk{On(5, 20, 3), On(5, 20, 3), Off(), Off()};
// The negative RadiusY makes the second trunk swing against the sign of the first. The leaves that
// ride on it read the same value and keep with it.
constexpr TTransformInfoClass kDayTree1Trunk2{On(5, -20, 4), On(5, -20, 4), Off(), Off()};
// The reverse of a trunk: the top corners are fixed and the bottom ones swing, as for something
// that hangs.
constexpr TTransformInfoClass kDayTree1Liana{Off(), Off(), On(10, 5, 3), On(10, 5, 3)};
constexpr TTransformInfoClass kNightTree1Trunk{On(60, 30, 8), Off(30, 30, 6), Off(), Off()};
constexpr TTransformInfoClass kNightTree1Trunk2{On(30, -30, 8), On(30, -30, 8), Off(), Off()};
constexpr TTransformInfoClass kNightTree1Liana{Off(), Off(), On(30, 10, 6), On(30, 10, 6)};
// The second corner gives the speed and RadiusX for all leaves of this tree, 13 units by day and
// 40 by night.
constexpr TTransformInfoClass kDayTree2Trunk{OnX(10, 0, 3), OnX(13, 0, 3), Off(), Off()};
constexpr TTransformInfoClass kNightTree2Trunk{OnX(50, 0, 6), OnX(40, 0, 6), Off(), Off()};

// ----- Leaf tables: top-left corner of each leaf picture and the day Z -----

struct TLeafPlace {
  float x, y;
  int32_t z;
};
// The order matters: entry i belongs to the picture numbered i + 1, and entries 0, 6 and 9 are the
// ones that follow the second trunk in DoMove.
constexpr std::array<TLeafPlace, 10> kTree1Leafs{{{1289, 120, 50}, {1049, 147, 49}, {1670, -20, 48},
                                                  {1517, 167, 47}, {1750, 282, 46}, {1144, -20, 45},
                                                  {932, -20, 44}, {1705, 83, 43}, {1358, 28, 42},
                                                  {1446, -20, 41}}};
// The sixth leaf has Z 7, below the trunk's 10, and so lies behind it. The other seven lie in
// front.
constexpr std::array<TLeafPlace, 8> kTree2Leafs{{{306, 254, 20}, {187, 33, 19}, {35, 304, 18}, {-35, 121, 17},
                                                 {128, 87, 16}, {149, 264, 7}, {428, 85, 15}, {406, 370, 14}}};

std::string Night(bool night, const std::string& name) { return night ? "night_" + name : name; }

template <class T>
T* MakeSprite(const std::string& image, float x, float y, int32_t z) {
  auto* s = CreateSprite<T>(SceneEngine);
  // An empty name leaves the sprite without a picture. The birds get theirs from SetAnim
  // afterwards, and the train smoke draws nothing but its particle effect.
  if (!image.empty()) s->WriteImageName(image);
  s->SetPos(x, y);
  s->WriteZ(z);
  return s;
}

TMMTreeLeafsSprite* MakeLeaf(const std::string& image, TLeafPlace place, int32_t zShift) {
  auto* leaf = MakeSprite<TMMTreeLeafsSprite>(image, place.x, place.y, place.z + zShift);
  // Mode 1 rotates about the centre, which sits at the position.
  leaf->WriteDrawMode(1);
  // The size comes from the picture, so this has to follow MakeSprite. A leaf 100 units wide with
  // its corner at x 1289 gets its centre at 1339. The centre is also kept in FStartPos, the rest
  // place from which the tree's DoMove measures each offset.
  const TPoint2 centre{place.x + static_cast<float>(leaf->PatternWidth()) / 2.0f,
                       place.y + static_cast<float>(leaf->PatternHeight()) / 2.0f};
  leaf->SetPos(centre.x, centre.y);
  leaf->FStartPos = centre;
  return leaf;
}

template <class T>
T* MakeWobbler(const std::string& image, float x, float y, int32_t z, const TTransformInfoClass& wobble) {
  auto* s = MakeSprite<T>(image, x, y, z);
  s->FTransformInfo = wobble;
  s->SetStartPos(TPoint2{x, y});
  return s;
}

TMainMenu_Tree_1* MakeTree1(bool night) {
  const int32_t dz = night ? kNightZ : 0;
  auto* tree = MakeWobbler<TMainMenu_Tree_1>(Night(night, "MM_MainMenu_Tree_1_Trunk_1.image"), 1175, 253, 30 + dz,
                                             night ? kNightTree1Trunk : kDayTree1Trunk);
  tree->FTrunk2 = MakeWobbler<TTransformObjectSprite>(Night(night, "MM_MainMenu_Tree_1_Trunk_2.image"), 1130, 69,
                                                      31 + dz, night ? kNightTree1Trunk2 : kDayTree1Trunk2);
  tree->FLiana = MakeWobbler<TTransformObjectSprite>(Night(night, "MM_MainMenu_Tree_1_Liana.image"), 1232, 374,
                                                     40 + dz, night ? kNightTree1Liana : kDayTree1Liana);
  // The leaves have Z 41 to 50 by day, above both trunks (30 and 31) and the liana (40).
  for (size_t i = 0; i < tree->FLeafs.size(); ++i)
    tree->FLeafs[i] =
        MakeLeaf(Night(night, "MM_MainMenu_Tree_1_Leafs_" + std::to_string(i + 1) + ".image"), kTree1Leafs[i], dz);
  // Visibility and alpha come last because both setters pass the value on to the parts, which must
  // exist by then. The day tree starts shown at full alpha, the night tree hidden at 0.
  tree->SetGVisible(!night);
  tree->SetGAlpha(night ? 0 : 255);
  return tree;
}

TMainMenu_Tree_2* MakeTree2(bool night) {
  const int32_t dz = night ? kNightZ : 0;
  auto* tree = MakeWobbler<TMainMenu_Tree_2>(Night(night, "MM_MainMenu_Tree_2_Trunk_1.image"), 1, 103, 10 + dz,
                                             night ? kNightTree2Trunk : kDayTree2Trunk);
  for (size_t i = 0; i < tree->FLeafs.size(); ++i)
    tree->FLeafs[i] =
        MakeLeaf(Night(night, "MM_MainMenu_Tree_2_Leafs_" + std::to_string(i + 1) + ".image"), kTree2Leafs[i], dz);
  tree->SetGVisible(!night);
  tree->SetGAlpha(night ? 0 : 255);
  return tree;
}

// The index counts from 1: it picks the picture, the Z in kZ[index - 1] and the screen side.
// UpdateCoords needs FIndex and the picture's width, so it is called after both are set.
TMM_MainMenu_FrontLeaf* MakeFrontLeaf(bool night, int32_t index) {
  static constexpr int32_t kZ[3] = {500, 450, 500};
  auto* leaf = MakeSprite<TMM_MainMenu_FrontLeaf>(
      Night(night, "MM_MainMenu_FrontLeafs_" + std::to_string(index) + ".image"), 0, -1,
      kZ[index - 1] + (night ? kNightZ : 0));
  leaf->FIndex = index;
  leaf->UpdateCoords();
  if (night) {
    leaf->WriteAlpha(0);
    leaf->SetVisible(false);
  }
  return leaf;
}

TMM_StartGameBird* MakeBird(bool night, bool right, TMM_StartGameBird** slot) {
  const std::string image =
      Night(night, right ? "MM_MainMenu_StartGameBird_Right.image" : "MM_MainMenu_StartGameBird_Left.image");
  auto* bird = MakeSprite<TMM_StartGameBird>("", 0, 0, 1715);
  bird->SetAnim(image, 0, 16, night ? 1.5f : 1.0f, true, pmPingPong);
  bird->SetDoAnimate(true);
  // The right bird starts at frame 7 of its 16, which keeps the pair from moving in step. The
  // shown pattern and the animation position are set together so that they agree from the first
  // draw.
  if (right) {
    bird->WritePatternIndex(7);
    bird->SetAnimPos(7.0f);
  }
  bird->FRightSide = right;
  bird->FSlot = slot;
  if (night) {
    bird->WriteAlpha(0);
    bird->SetVisible(false);
  }
  *slot = bird;
  return bird;
}

TAnimatedSprite* MakeHidden(const std::string& image, float x, float y, int32_t z) {
  auto* s = MakeSprite<TAnimatedSprite>(image, x, y, z);
  s->WriteAlpha(0);
  s->SetVisible(false);
  return s;
}

TTextureOffsetSprite* MakeScroller(const std::string& image, int32_t z, TPoint2 speed, TPoint size) {
  auto* s = MakeSprite<TTextureOffsetSprite>(image, 0, 0, z);
  s->SetSpeed(speed);
  s->SetRenderSize(size);
  return s;
}

// Alpha starts at 0 so that the bird does not appear at full strength before the next
// UpdateMainMenuDecorations gives it the level of the fade.
void ShowBird(TMM_StartGameBird* bird) {
  if (bird == nullptr) return;
  bird->WriteAlpha(0);
  bird->SetVisible(true);
}
void HideBird(TMM_StartGameBird* bird) {
  if (bird != nullptr) bird->SetVisible(false);
}
void SetAlpha(TSpriteEx* sprite, int32_t alpha) {
  if (sprite != nullptr) sprite->WriteAlpha(alpha);
}
void SetShown(TSprite* sprite, bool visible) {
  if (sprite != nullptr) sprite->SetVisible(visible);
}

// The lightning that the clock's window shows: its picture with |sin(3 L)| and the flash at 15 % of it.
void Flash(TAnimatedSprite* lightning, float L) {
  if (lightning == nullptr) return;
  lightning->SetVisible(true);
  // The clock gains 0.1 per tick, so the sine advances 0.3 radians and a new peak comes about
  // every 10 ticks. At L = 28 the sine of 84 is about 0.733, which gives alpha 187 here and 187 *
  // 0.15, rounded to 28, for the flash.
  lightning->WriteAlpha(std::abs(Nearest(std::sin(3.0f * L) * 255.0f)));
  if (MainMenuFlash != nullptr) {
    MainMenuFlash->SetVisible(true);
    MainMenuFlash->WriteAlpha(Nearest(lightning->Alpha() * 0.15));
  }
}

bool InWindow(float L, float a, float b) { return L >= a && L <= b; }

}  // namespace

// Both ends of a window count as inside. The windows of the two functions do not overlap, so at
// most one lightning picture shows at a time. Past 80 no window opens until the clock is set back.
bool InLightningWindowA(float L) { return InWindow(L, 28, 31) || InWindow(L, 48, 51) || InWindow(L, 74, 80); }
bool InLightningWindowB(float L) { return InWindow(L, 56, 59); }

// ----- Logo -----

void TMainMenu_Logotip::DoMove(float MoveCount) {
  TTransformObjectSprite::DoMove(MoveCount);
  if (isDead()) return;
  FTimeCounter += 0.09;
  if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
  // The bob comes on top of the corner wobble of the base class. The phase grows by 0.09 * 15 =
  // 1.35 steps of 256 per tick, so one swing of 3.5 units up and down takes about 190 ticks.
  WriteY(StartPos().y + static_cast<float>(SinStep256(Nearest(FTimeCounter * 15.0)) * 3.5));
  WriteX(StartPos().x);
}

// ----- Trees -----

void TMainMenu_Tree_1::SetGVisible(bool Value) {
  // The parts are separate sprites of the engine, so each has to be told. The same holds for
  // SetGAlpha and Kill: acting on the trunk alone would leave the leaves standing in the air.
  FGVisible = Value;
  SetVisible(Value);
  SetShown(FTrunk2, Value);
  SetShown(FLiana, Value);
  for (TMMTreeLeafsSprite* leaf : FLeafs) SetShown(leaf, Value);
}

void TMainMenu_Tree_1::SetGAlpha(int32_t Value) {
  FGAlpha = Value;
  WriteAlpha(Value);
  SetAlpha(FTrunk2, Value);
  SetAlpha(FLiana, Value);
  for (TMMTreeLeafsSprite* leaf : FLeafs) SetAlpha(leaf, Value);
}

void TMainMenu_Tree_1::Kill() {
  KillRef(FTrunk2);
  KillRef(FLiana);
  for (TMMTreeLeafsSprite*& leaf : FLeafs) KillRef(leaf);
  Dead();
}

void TMainMenu_Tree_1::DoMove(float MoveCount) {
  TTransformObjectSprite::DoMove(MoveCount);
  // A hidden tree keeps its clock and its leaves where they are.
  if (isDead() || !Visible()) return;
  const TTransformInfo& trunk = FTransformInfo[0];
  for (size_t i = 0; i < FLeafs.size(); ++i) {
    TMMTreeLeafsSprite* leaf = FLeafs[i];
    if (leaf == nullptr) continue;
    // These three leaves hang on the second trunk. If that trunk is gone they keep their last
    // height and still turn.
    const bool followsSecond = i == 0 || i == 6 || i == 9;
    if (followsSecond && FTrunk2 != nullptr) {
      // The second trunk moves after the tree in the pass, so this is its clock of the last tick.
      const TTransformInfo& second = FTrunk2->FTransformInfo[0];
      leaf->WriteY(leaf->FStartPos.y +
                   static_cast<float>(SinStep2048(Nearest(FTrunk2->TimeCounter() * second.Speed)) *
                                      second.RadiusY * 0.15));
    } else if (!followsSecond) {
      // The leaves take a quarter of the trunk's vertical swing: 20 * 0.25 = 5 units by day, 30 *
      // 0.25 = 7.5 by night.
      leaf->WriteY(leaf->FStartPos.y +
                   static_cast<float>(SinStep2048(Nearest(TimeCounter() * trunk.Speed)) * trunk.RadiusY * 0.25));
    }
    // 0.1 * 40 is 4 steps of 2048 per tick, so a leaf rocks once in 512 ticks, by at most 0.025
    // radians to each side.
    leaf->FRotationCounter += 0.1;
    leaf->SetAngle(static_cast<float>(CosStep2048(Nearest(leaf->FRotationCounter * 40.0)) * 0.025));
  }
}

void TMainMenu_Tree_2::SetGVisible(bool Value) {
  FGVisible = Value;
  SetVisible(Value);
  for (TMMTreeLeafsSprite* leaf : FLeafs) SetShown(leaf, Value);
}

void TMainMenu_Tree_2::SetGAlpha(int32_t Value) {
  FGAlpha = Value;
  WriteAlpha(Value);
  for (TMMTreeLeafsSprite* leaf : FLeafs) SetAlpha(leaf, Value);
}

void TMainMenu_Tree_2::Kill() {
  for (TMMTreeLeafsSprite*& leaf : FLeafs) KillRef(leaf);
  Dead();
}

void TMainMenu_Tree_2::DoMove(float MoveCount) {
  TTransformObjectSprite::DoMove(MoveCount);
  if (isDead() || !Visible()) return;
  const TTransformInfo& corner2 = FTransformInfo[1];
  for (TMMTreeLeafsSprite* leaf : FLeafs) {
    if (leaf == nullptr) continue;
    // Here the leaves take the whole sideways radius of the trunk's second corner and keep their
    // height, since this trunk wobbles in X alone.
    leaf->WriteX(leaf->FStartPos.x +
                 static_cast<float>(CosStep2048(Nearest(TimeCounter() * corner2.Speed)) * corner2.RadiusX));
    leaf->FRotationCounter += 0.1;
    leaf->SetAngle(static_cast<float>(CosStep2048(Nearest(leaf->FRotationCounter * 40.0)) * 0.04));
  }
}

// ----- Squirrel -----

void TMainMenu_Squirrel::SetGVisible(bool Value) {
  // Showing and hiding both restart the whole routine. Eyes and feet are hidden whatever Value is,
  // because stage 0 begins without them, and the body returns to its starting place in case the
  // switch came while it was out.
  FGVisible = Value;
  SetVisible(Value);
  SetShown(FAlphaLayer, Value);
  SetShown(FClosedEyes, false);
  SetShown(FFeet, false);
  FAnimStage = 0;
  FTimeCounter = RandomIn(100, 199);
  SetPos(1398.0f, 506.0f);
}

void TMainMenu_Squirrel::Kill() {
  KillRef(FAlphaLayer);
  KillRef(FClosedEyes);
  KillRef(FFeet);
  Dead();
}

void TMainMenu_Squirrel::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  constexpr float s = kSquirrelSpeed;
  TAnimatedSprite* feet = FFeet;
  // The stages run in a ring: 0 waits, 1 and 2 bring the feet out and settle them, 3 moves the
  // body right, 4 blinks, 5 moves it back, 6 and 7 withdraw the feet, then 0 again. Without a feet
  // sprite the feet stages are passed at once instead of blocking the ring.
  switch (FAnimStage) {
    case 0:
      if (FTimeCounter > 0.0) {
        FTimeCounter -= 1.0;
      } else {
        if (feet != nullptr) {
          feet->WriteX(1456.0f);
          feet->SetVisible(true);
        }
        FSpeed = s;
        FAnimStage = 1;
      }
      break;
    // Both stages push the feet right to 1465 and differ in what follows: 2 after 1, and 7 after
    // 6. From 1456 at 1.75 units per tick this takes six ticks, the last one cut off at 1465.
    case 1:
    case 6:
      if (feet == nullptr || feet->X() >= 1465.0f) {
        if (feet != nullptr) feet->WriteX(1465.0f);
        FAnimStage = FAnimStage == 1 ? 2 : 7;
        break;
      }
      feet->WriteX(feet->X() + 0.5f * s);
      if (feet->X() >= 1465.0f) {
        feet->WriteX(1465.0f);
        FAnimStage = FAnimStage == 1 ? 2 : 7;
      }
      break;
    case 2:
      if (feet != nullptr && feet->X() > 1463.0f) feet->WriteX(feet->X() - 0.3f * s);
      if (feet == nullptr || feet->X() <= 1463.0f) {
        if (feet != nullptr) feet->WriteX(1463.0f);
        FSpeed = s;
        FAnimStage = 3;
      }
      break;
    // The body slows down as it comes out: FSpeed falls by 0.07 per tick from 3.5 until it reaches
    // about a quarter of that. The floor keeps it moving, so it does arrive at 1463.
    case 3:
      if (FSpeed > s / 4.0f) FSpeed -= s / 50.0f;
      if (X() < 1463.0f) WriteX(X() + 0.7f * FSpeed);
      if (X() >= 1463.0f) {
        WriteX(1463.0f);
        FBlinkCount = RandomIn(2, 5);
        FTimeCounter = RandomIn(65, 164);
        FAnimStage = 4;
      }
      break;
    // The timer runs out first, then the eyes change state. A blink is counted when the eyes open
    // again, so FBlinkCount holds full blinks: open for 65 to 164 ticks, closed for 5 to 9.
    case 4:
      if (FBlinkCount > 0) {
        if (FTimeCounter > 0.0) {
          FTimeCounter -= 1.0;
        } else if (FClosedEyes != nullptr && FClosedEyes->Visible()) {
          FClosedEyes->SetVisible(false);
          --FBlinkCount;
          FTimeCounter = RandomIn(65, 164);
        } else {
          SetShown(FClosedEyes, true);
          FTimeCounter = RandomIn(5, 9);
        }
      } else {
        FSpeed = s / 3.0f;
        FAnimStage = 5;
      }
      break;
    // The way back starts slowly, at a third of the base speed, and gains 0.14 per tick up to the
    // base speed.
    case 5:
      if (FSpeed < s) FSpeed += s / 25.0f;
      if (X() > 1398.0f) WriteX(X() - 0.45f * FSpeed);
      if (X() <= 1398.0f) {
        WriteX(1398.0f);
        FAnimStage = 6;
      }
      break;
    // The feet stop at 1456 and stay visible. The pause before the next round is 250 to 499 ticks,
    // longer than the 100 to 199 after a switch.
    case 7:
      if (feet != nullptr && feet->X() > 1456.0f) feet->WriteX(feet->X() - 0.3f * s);
      if (feet == nullptr || feet->X() <= 1456.0f) {
        if (feet != nullptr) feet->WriteX(1456.0f);
        FAnimStage = 0;
        FTimeCounter = RandomIn(250, 499);
      }
      break;
    default:
      break;
  }
}

// ----- Cat -----

void TMainMenu_Cat::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  FTimeCounter += 0.02;
  // One sine serves both axes, so the cat sways along a slant, 7 units across and 3 down, once in
  // about 314 ticks. The sway is added to FStartPos, which is why the stages below walk the cat by
  // moving FStartPos and not X.
  const double sway = std::sin(FTimeCounter);
  WriteX(FStartPos.x + static_cast<float>(sway * 7.0));
  WriteY(FStartPos.y + static_cast<float>(sway * 3.0));
  const double clock = MainMenuDayNightClock;
  const std::string image = ImageName();
  // The stages follow the position of the menu music, not a tick count. Stages 1, 3, 5 and 7 start
  // an animation and last a single tick, as starting it again on each tick would hold it at its
  // first frame.
  switch (FAnimStage) {
    case 0:
      // The upper limit keeps the cat from setting out again when it has just returned, since the
      // clock is past 30000 by then. It waits until the clock has started over.
      if (clock > 17000.0 && clock < 30000.0) FAnimStage = 1;
      break;
    case 1:
      SetAnim(image, 0, 25, 0.7f, false, false, true, pmForward);
      SetAnimPos(0.0f);
      FAnimStage = 2;
      break;
    case 2:
      // At 0.4 units per tick the walk from 300 to 400 takes about 250 ticks.
      if (FStartPos.x < 400.0f) FStartPos.x += 0.4f;
      if (clock > 22000.0) FAnimStage = 3;
      break;
    case 3:
    case 5:
      SetAnim(image, 24, 12, FAnimStage == 3 ? 0.3f : 0.23f, false, false, true, pmForward);
      SetAnimPos(24.0f);
      ++FAnimStage;
      break;
    case 4:
      if (clock > 26000.0) FAnimStage = 5;
      break;
    case 6:
      if (clock > 30000.0) FAnimStage = 7;
      break;
    case 7:
      // The entrance animation of stage 1 is played backwards from its last frame, 24, at a lower
      // rate. The walk back in stage 8 is faster than the way in, 1.5 units per tick.
      SetAnim(image, 0, 25, 0.45f, false, false, true, pmBackward);
      SetAnimPos(24.0f);
      WritePatternIndex(24);
      FAnimStage = 8;
      break;
    case 8:
      if (FStartPos.x > 300.0f) FStartPos.x -= 1.5f;
      if (FStartPos.x <= 300.0f) {
        FAnimStage = 0;
        FTimeCounter = 0.0;
      }
      break;
    default:
      break;
  }
}

// ----- Train smoke -----

TMM_MainMenu_TrainSmoke::~TMM_MainMenu_TrainSmoke() { KillFx(); }

void TMM_MainMenu_TrainSmoke::KillFx() { KillSystem(FFx, FFxSerial); }

void TMM_MainMenu_TrainSmoke::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // The effect is in manual mode, so it advances and is drawn through this sprite. That gives the
  // smoke the sprite's place in the Z order, behind the day trees. The step is a fixed 0.01 per
  // tick, whatever MoveCount is.
  if (FFx != nullptr && !isDead()) FFx->Update(0.01f);
}

void TMM_MainMenu_TrainSmoke::DoDraw() {
  if (FFx != nullptr) FFx->Render(0.0f, 0.0f);
}

// ----- Front leaves -----

void TMM_MainMenu_FrontLeaf::UpdateCoords() {
  // A scale of zero or less is replaced by 1 so that the division below stays defined.
  const float scale = ScreenScale.x > 0.0f ? ScreenScale.x : 1.0f;
  int32_t w = Nearest(static_cast<double>(DisplaySize.x) / scale);
  float a = 0.0f;
  float b = 0.0f;
  // w is the window's width in scene units. At 2560 the left leaves move in by a = (2560 - 1920) /
  // 2 = 320 and the right one uses the scene width 1920. At 1440 a stays 0 and b = 240, so the
  // right leaf starts at 1440 + 1 + 240 less its own width.
  if (w > 1920) {
    a = static_cast<float>(w - 1920) / 2.0f;
    w = 1920;
  } else {
    b = static_cast<float>(1920 - w) / 2.0f;
  }
  if (FIndex == 3)
    WriteX(static_cast<float>(w) + 1.0f - static_cast<float>(PatternWidth()) + b);
  else
    WriteX(-1.0f + ScreenOffset.x + a);
  WriteY(-1.0f);
}

// ----- Start-button birds -----

TMM_StartGameBird::~TMM_StartGameBird() {
  KillFx();
  // The slot is cleared only while it still points to this bird. By the time of the purge it may
  // already hold the bird of a newly opened menu.
  if (FSlot != nullptr && *FSlot == this) *FSlot = nullptr;
}

void TMM_StartGameBird::KillFx() { KillSystem(FFX, FFXSerial); }

void TMM_StartGameBird::FlyTo(TCoord2 Target) {
  FKind = 1;
  SetAnim("Birds_1_anim_fly.image", 0, 16, 2.5f, true, false, true, pmPingPong);
  SetAnimPos(0.0f);
  WritePatternIndex(0);
  WriteDrawMode(1);
  // Larger than any distance in the scene, so the first flight step counts as coming nearer and
  // does not end the flight.
  FPreviousDistance = 77777.0;
  FTarget = Target;
  // Degrees divided by 1.40625 give steps of 256 per turn, the unit of CosStep256 and SinStep256:
  // 90 degrees become 64.
  FMoveAngle = Nearest(AngleBetween(X(), Y(), Target.x, Target.y) / 1.40625);
  FAnimStage = 1;
  // Dividing by 40 turns these steps roughly into radians, as 256 / 40 is 6.4 against 6.28 for a
  // full turn. The 60 steps are a fixed lead of the picture over the flight direction.
  SetAngle(static_cast<float>(FMoveAngle + 60) / 40.0f);
  // Mode 1 draws about the position: the bird's place becomes the centre of its new picture.
  WriteX(X() + static_cast<float>(PatternWidth()) * ScaleX() / 2.0f);
  WriteY(Y() + static_cast<float>(PatternHeight()) * ScaleY() / 2.0f);
  KillFx();
  FFX = ParticleManager.Launch("bird_" + std::to_string(FKind) + "_fly_fx.xml", TPoint2{X(), Y()});
  // Without an effect the bird still flies, just without feathers. The serial is stored for the
  // check in KillSystem.
  if (FFX != nullptr) {
    FFXSerial = FFX->Serial();
    FFX->SetManualRender(true);
    if (Engine() != nullptr && Engine()->Images() != nullptr)
      FFX->WriteTexture(Engine()->Images()->Find("Feather_particles.image"));
  }
}

void TMM_StartGameBird::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  switch (FAnimStage) {
    case 0:
      // Perched: the start button moved earlier in this pass (it was created first).
      if (MainMenuStartButton != nullptr) {
        if (FRightSide)
          SetPos(MainMenuStartButton->X() + 148.0f, MainMenuStartButton->Y() - 100.0f);
        else
          SetPos(MainMenuStartButton->X() - 44.0f, MainMenuStartButton->Y() - 95.0f);
      }
      break;
    case 1:
      FSpeed = 1.0f;
      FSpeedMax = 30.0f;
      FAnimStage = 2;
      break;
    case 2: {
      // The bird speeds up from 1 to about 30 units per tick, which takes 83 ticks.
      if (FSpeed < FSpeedMax) FSpeed += 0.35f;
      WriteX(X() + static_cast<float>(CosStep256(FMoveAngle) * FSpeed));
      WriteY(Y() + static_cast<float>(SinStep256(FMoveAngle) * FSpeed));
      const double d = Distance(X(), Y(), FTarget.x, FTarget.y);
      if (FFX != nullptr) {
        FFX->MoveTo(TPoint2{X(), Y()}, false);
        FFX->Update(0.01f);
      }
      // Steps of up to 30 units would rarely land exactly on the target, so the flight ends at the
      // first step that brings the bird no nearer.
      if (d < FPreviousDistance) {
        FPreviousDistance = d;
      } else {
        if (FFX != nullptr) {
          FFX->RemoveAllEmitters();
          FFX->Stop(false);
        }
        FTimeCounter = 3.0f;
        FAnimStage = 3;
      }
      break;
    }
    case 3:
      // With the emitters gone, the feathers already in the air get about 30 more ticks (3.0 /
      // 0.1) before effect and bird are removed.
      if (FTimeCounter > 0.0f) {
        FTimeCounter -= 0.1f;
        if (FFX != nullptr) FFX->Update(0.01f);
      } else {
        KillFx();
        // The shared pointer is cleared before Dead() so that no menu routine reaches the bird
        // between now and the purge. With FSlot null the destructor has nothing left to clear.
        if (FSlot != nullptr && *FSlot == this) *FSlot = nullptr;
        FSlot = nullptr;
        Dead();
      }
      break;
    default:
      break;
  }
}

void TMM_StartGameBird::DoDraw() {
  TAnimatedSprite::DoDraw();
  if (FFX != nullptr) FFX->Render(0.0f, 0.0f);
}

void TMM_StartGameBird::DoNotDraw() {
  // The effect has manual render set, so without this call the feathers would be missing whenever
  // the bird's own picture is left out.
  if (FFX != nullptr) FFX->Render(0.0f, 0.0f);
}

// ----- The menu's calls -----

void CreateMainMenuDecorations() {
  // Without an engine nothing is built and the pointers keep their values.
  if (SceneEngine == nullptr) return;
  // The day set.
  auto* logo = MakeSprite<TMainMenu_Logotip>("MM_MainMenu_Logotip.image", 580, 265, 20);
  logo->FTransformInfo = kLogoTemplate;
  logo->SetStartPos(TPoint2{580, 265});
  MainMenuLogotip = logo;
  MainMenuFlash = MakeHidden("whitepixel.image", 0, 0, 1500);
  // The small white picture is stretched over the 1920 by 1080 scene and added to what lies below,
  // so its alpha sets how much the whole view brightens.
  MainMenuFlash->SetScaleX(1920.0f);
  MainMenuFlash->SetScaleY(1080.0f);
  MainMenuFlash->SetEffect(beAdd);
  // The two layers use one picture at different speeds. Z 1004 lies behind the night trees and Z
  // 1140 in front of them.
  MainMenuRain[0] = MakeScroller("MM_MainMenu_Rain_1.image", 1004, {0.005f, -0.02f}, {1920, 1080});
  MainMenuRain[1] = MakeScroller("MM_MainMenu_Rain_1.image", 1140, {0.01f, -0.05f}, {1920, 1080});
  for (TTextureOffsetSprite* rain : MainMenuRain) {
    rain->SetEffect(beAdd);
    rain->WriteAlpha(0);
    rain->SetVisible(false);
  }
  MainMenuDayClouds = MakeScroller("MM_MainMenu_Clouds.image", 1, {-0.000045f, 0.0f}, {1920, 347});

  auto* smoke = MakeSprite<TMM_MainMenu_TrainSmoke>("", 510, 540, 2);
  smoke->FFx = ParticleManager.Launch("MM_MainMenu_TrainSmoke.xml", TPoint2{510, 540});
  if (smoke->FFx != nullptr) {
    smoke->FFxSerial = smoke->FFx->Serial();
    smoke->FFx->SetManualRender(true);
    // Runs the effect ahead by 200 * 0.01 = 2.0 of its time, so the menu opens with smoke already
    // in the air.
    for (int32_t i = 0; i < 200; ++i) smoke->FFx->Update(0.01f);
  }
  MainMenuTrainSmoke = smoke;

  for (int32_t i = 1; i <= 3; ++i) DayFrontLeafs[static_cast<size_t>(i - 1)] = MakeFrontLeaf(false, i);

  auto* squirrel = MakeSprite<TMainMenu_Squirrel>("MM_MainMenu_Squirrel.image", 1398, 506, 20);
  squirrel->FTimeCounter = RandomIn(100, 199);
  squirrel->FAlphaLayer = MakeSprite<TAnimatedSprite>("MM_MainMenu_Squirrel_AlphaLayer.image", 1372, 492, 25);
  squirrel->FClosedEyes = MakeSprite<TAnimatedSprite>("MM_MainMenu_Squirrel_ClosedEyes.image", 1480, 550, 21);
  squirrel->FClosedEyes->SetVisible(false);
  squirrel->FFeet = MakeSprite<TAnimatedSprite>("MM_MainMenu_Squirrel_Feet.image", 1463, 569, 22);
  squirrel->FFeet->SetVisible(false);
  MainMenuSquirrel = squirrel;

  // The cat belongs to neither set: no switch hides it and no fade touches it. At Z 1009 it stands
  // just behind the second night tree's trunk at 1010.
  auto* cat = MakeSprite<TMainMenu_Cat>("MM_MainMenu_Cat_1.image", 300, 650, 1009);
  // For the cat the counter is the phase of its sway, not a waiting time.
  cat->FTimeCounter = RandomIn(100, 199);
  cat->FStartPos = TPoint2{300, 650};
  MainMenuCat = cat;

  DayTree1 = MakeTree1(false);
  DayTree2 = MakeTree2(false);

  // The birds on the start button; they move after it because they are created after it.
  MakeBird(false, false, &DayBirdLeft);
  MakeBird(false, true, &DayBirdRight);
  MakeBird(true, false, &NightBirdLeft);
  MakeBird(true, true, &NightBirdRight);

  // The night set.
  MainMenuNightClouds = MakeHidden("night_MM_MainMenu_Clouds.image", 0, -100, 1001);
  for (int32_t i = 1; i <= 3; ++i) NightFrontLeafs[static_cast<size_t>(i - 1)] = MakeFrontLeaf(true, i);
  NightTree1 = MakeTree1(true);
  NightTree2 = MakeTree2(true);
  NightLightning[0] = MakeHidden("night_MM_MainMenu_Lightning_1.image", 366, -15, 1003);
  NightLightning[1] = MakeHidden("night_MM_MainMenu_Lightning_2.image", 880, 15, 1003);
}

void DestroyMainMenuDecorations() {
  // Effects first: their owners stay in the tree (and are drawn) until the purge.
  if (MainMenuTrainSmoke != nullptr) MainMenuTrainSmoke->KillFx();
  for (TMM_StartGameBird* bird : {DayBirdLeft, DayBirdRight, NightBirdLeft, NightBirdRight})
    if (bird != nullptr) bird->KillFx();
  KillRef(MainMenuLogotip);
  KillRef(MainMenuFlash);
  for (TTextureOffsetSprite*& rain : MainMenuRain) KillRef(rain);
  KillRef(MainMenuDayClouds);
  KillRef(MainMenuNightClouds);
  KillRef(MainMenuTrainSmoke);
  for (auto* leafs : {&DayFrontLeafs, &NightFrontLeafs})
    for (TMM_MainMenu_FrontLeaf*& leaf : *leafs) KillRef(leaf);
  // The squirrel and the trees go through Kill, as KillRef would mark the main sprite alone and
  // leave its parts behind.
  if (MainMenuSquirrel != nullptr) MainMenuSquirrel->Kill();
  MainMenuSquirrel = nullptr;
  KillRef(MainMenuCat);
  for (TMainMenu_Tree_1** tree : {&DayTree1, &NightTree1}) {
    if (*tree != nullptr) (*tree)->Kill();
    *tree = nullptr;
  }
  for (TMainMenu_Tree_2** tree : {&DayTree2, &NightTree2}) {
    if (*tree != nullptr) (*tree)->Kill();
    *tree = nullptr;
  }
  for (TAnimatedSprite*& lightning : NightLightning) KillRef(lightning);
  // FSlot is cut before the bird is marked dead, so its destructor, which runs later at the purge,
  // does not look at the slot again.
  for (TMM_StartGameBird** slot : {&DayBirdLeft, &DayBirdRight, &NightBirdLeft, &NightBirdRight}) {
    if (*slot != nullptr) {
      (*slot)->FSlot = nullptr;
      (*slot)->Dead();
    }
    *slot = nullptr;
  }
}

void UpdateMainMenuDecorations(int32_t NightLevel) {
  // At full night, 255, the rain layers reach 36 and 41 and the day birds 0. At 100 the night
  // birds have 100 and the day birds 155. Birds of both sets share one Z, so they cross over by
  // alpha on both sides.
  const int32_t v = NightLevel;
  // Step 5 of the menu's tick: the alphas of rain, birds and night clouds.
  SetAlpha(MainMenuRain[0], Nearest(v * 0.14));
  SetAlpha(MainMenuRain[1], Nearest(v * 0.16));
  SetAlpha(NightBirdLeft, v);
  SetAlpha(NightBirdRight, v);
  SetAlpha(DayBirdLeft, 255 - v);
  SetAlpha(DayBirdRight, 255 - v);
  SetAlpha(MainMenuNightClouds, v);

  // Step 6: the lightning clock runs at night only; it is set back at every switch.
  if (MainMenuTimeOfDay == msg_Night) MainMenuLightningClock += 0.1f;
  const float L = MainMenuLightningClock;
  const bool inA = InLightningWindowA(L);
  const bool inB = InLightningWindowB(L);
  // The flash is still hidden from the tick before only on the first tick of a window, so the
  // thunder sounds once per window. The test has to stand before the lines that hide the flash
  // again.
  if ((inA || inB) && MainMenuFlash != nullptr && !MainMenuFlash->Visible()) PlayUiSound(sfx_mm_lightning);
  // Everything is hidden first and Flash shows again what the clock asks for, so the tick after a
  // window ends leaves the sky dark without further code.
  SetShown(NightLightning[0], false);
  SetShown(NightLightning[1], false);
  SetShown(MainMenuFlash, false);
  if (inA) Flash(NightLightning[0], L);
  if (inB) Flash(NightLightning[1], L);
  if (MainMenuNightClouds != nullptr) {
    // The clouds bob by 5 units. Going into night they sink from -100 to -40 as the fade runs from
    // 0 to 1, and going into day they rise from -40 back to -100, so the two formulas meet at each
    // switch.
    const double wave = std::sin(0.2 * L) * 5.0;
    const double fade = MainMenuCrossFade;
    MainMenuNightClouds->WriteY(static_cast<float>(
        MainMenuTimeOfDay == msg_Night ? wave + (fade * 60.0 - 100.0) : wave + (-40.0 - fade * 60.0)));
  }

  // Step 7: the night leaves and trees.
  for (TMM_MainMenu_FrontLeaf* leaf : NightFrontLeafs) SetAlpha(leaf, v);
  if (NightTree1 != nullptr) NightTree1->SetGAlpha(v);
  if (NightTree2 != nullptr) NightTree2->SetGAlpha(v);
}

void ShowMainMenuDecorations(TKM_Message Msg) {
  // In this state the birds are left out of the switch while the rest of the scenery still changes
  // over.
  const bool credits = GameState == kStateCredits;
  if (Msg == msg_Day) {
    SetShown(MainMenuLogotip, true);
    if (!credits) {
      ShowBird(DayBirdLeft);
      ShowBird(DayBirdRight);
    }
    // Apart from the birds, the day sprites need no alpha here: they already have their full
    // strength and come to light as the night pictures over them fade.
    SetShown(MainMenuDayClouds, true);
    for (TMM_MainMenu_FrontLeaf* leaf : DayFrontLeafs) SetShown(leaf, true);
    if (DayTree1 != nullptr) DayTree1->SetGVisible(true);
    if (DayTree2 != nullptr) DayTree2->SetGVisible(true);
    if (MainMenuSquirrel != nullptr) MainMenuSquirrel->SetGVisible(true);
  } else if (Msg == msg_Night) {
    if (!credits) {
      ShowBird(NightBirdLeft);
      ShowBird(NightBirdRight);
    }
    // These start at alpha 0 because they lie over the day scene and would otherwise cover it at
    // once, before the next tick sets the level of the fade.
    for (TSpriteEx* s : std::initializer_list<TSpriteEx*>{MainMenuRain[0], MainMenuRain[1], MainMenuNightClouds,
                                                           NightFrontLeafs[0], NightFrontLeafs[1],
                                                           NightFrontLeafs[2]}) {
      if (s == nullptr) continue;
      s->WriteAlpha(0);
      s->SetVisible(true);
    }
    if (NightTree1 != nullptr) {
      NightTree1->SetGAlpha(0);
      NightTree1->SetGVisible(true);
    }
    if (NightTree2 != nullptr) {
      NightTree2->SetGAlpha(0);
      NightTree2->SetGVisible(true);
    }
  }
}

void HideCoveredMainMenuDecorations(TKM_Message Msg) {
  // Runs once the fade is complete, when the old set is covered or fully transparent. Hiding it
  // also stops the trees, which do not move their leaves while invisible.
  if (Msg == msg_Day) {
    HideBird(NightBirdLeft);
    HideBird(NightBirdRight);
    SetShown(MainMenuNightClouds, false);
    for (TTextureOffsetSprite* rain : MainMenuRain) SetShown(rain, false);
    if (NightTree1 != nullptr) NightTree1->SetGVisible(false);
    if (NightTree2 != nullptr) NightTree2->SetGVisible(false);
    for (TMM_MainMenu_FrontLeaf* leaf : NightFrontLeafs) SetShown(leaf, false);
  } else if (Msg == msg_Night) {
    SetShown(MainMenuLogotip, false);
    HideBird(DayBirdLeft);
    HideBird(DayBirdRight);
    SetShown(MainMenuDayClouds, false);
    if (MainMenuSquirrel != nullptr) MainMenuSquirrel->SetGVisible(false);
    if (DayTree1 != nullptr) DayTree1->SetGVisible(false);
    if (DayTree2 != nullptr) DayTree2->SetGVisible(false);
    for (TMM_MainMenu_FrontLeaf* leaf : DayFrontLeafs) SetShown(leaf, false);
  }
}

void MainMenuBirdsFlyAway(TKM_Message TimeOfDay) {
  if (TimeOfDay != msg_Day) return;
  // Only a perched bird takes off, so a second call does not restart a flight. The targets lie
  // above the scene, beyond its left and right edges.
  if (DayBirdLeft != nullptr && DayBirdLeft->FAnimStage == 0) DayBirdLeft->FlyTo(TCoord2{-200, -200});
  if (DayBirdRight != nullptr && DayBirdRight->FAnimStage == 0) DayBirdRight->FlyTo(TCoord2{2100, -200});
}

void ShowMainMenuLogo(bool Visible) { SetShown(MainMenuLogotip, Visible); }

// Sets all four birds alike. After a finished fade those of the other time of day have alpha 0 and
// stay unseen even when visible.
void SetStartGameBirdsVisible(bool Visible) {
  for (TMM_StartGameBird* bird : {DayBirdLeft, DayBirdRight, NightBirdLeft, NightBirdRight})
    SetShown(bird, Visible);
}

void RegisterMainMenuDecorations() {
  MainMenuHooks.CreateDecorations = CreateMainMenuDecorations;
  MainMenuHooks.DestroyDecorations = DestroyMainMenuDecorations;
  MainMenuHooks.UpdateDecorations = UpdateMainMenuDecorations;
  MainMenuHooks.ShowDecorations = ShowMainMenuDecorations;
  MainMenuHooks.HideCoveredDecorations = HideCoveredMainMenuDecorations;
  MainMenuHooks.BirdsFlyAway = MainMenuBirdsFlyAway;
  MainMenuHooks.ShowLogo = ShowMainMenuLogo;
}

void ResetMainMenuDecorations() {
  // Forgets the sprites without killing them. It suits the case where their engine is gone or will
  // delete them itself; to close a running menu, DestroyMainMenuDecorations is the call to use.
  MainMenuLogotip = nullptr;
  MainMenuFlash = nullptr;
  MainMenuRain = {};
  MainMenuDayClouds = nullptr;
  MainMenuNightClouds = nullptr;
  MainMenuTrainSmoke = nullptr;
  DayFrontLeafs = {};
  NightFrontLeafs = {};
  MainMenuSquirrel = nullptr;
  MainMenuCat = nullptr;
  DayTree1 = nullptr;
  DayTree2 = nullptr;
  NightTree1 = nullptr;
  NightTree2 = nullptr;
  NightLightning = {};
  DayBirdLeft = DayBirdRight = NightBirdLeft = NightBirdRight = nullptr;
}

}  // namespace orvane
