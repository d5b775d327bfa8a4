#include "screens/main_menu_decorations.h"

#include "engine/angle_tables.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "menu_test_support.h"
#include "shell/screen_mode.h"

namespace orvane {
namespace {

class DecorationsTest : public testing_menu::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    ResetMainMenuDecorations();
    ResetParticleManager();
    RegisterMainMenuDecorations();
    for (int32_t i = 1; i <= 10; ++i) AddPicture("MM_MainMenu_Tree_1_Leafs_" + std::to_string(i) + ".image", 60, 40);
    for (int32_t i = 1; i <= 8; ++i) AddPicture("MM_MainMenu_Tree_2_Leafs_" + std::to_string(i) + ".image", 60, 40);
    AddPicture("MM_MainMenu_FrontLeafs_3.image", 300, 400);
    std::vector<uint8_t> cat(static_cast<size_t>(36 * 20 * 10 * 4), 255);
    FImages->AddImage("MM_MainMenu_Cat_1.image", cat.data(), 36 * 20, 10, 20, 10, 36);
    for (const char* effect : {"MM_MainMenu_TrainSmoke.xml", "bird_1_fly_fx.xml"}) {
      TXParticleSettings settings;
      settings.Uid = effect;
      settings.EmissionRate = 30;
      settings.LifeTime = 100000.0f;
      settings.ParticleLifeMin = settings.ParticleLifeMax = 1.0f;
      ParticleManager.Add(settings);
    }
    SeedRandom(7);
  }
  void TearDown() override {
    ResetRandom();
    MenuFixture::TearDown();
    ResetParticleManager();
    ResetMainMenuDecorations();
  }
  // One menu tick as the frame loop runs it in state 6.
  void Tick() {
    UpdateMainMenu();
    Step();
  }
  [[nodiscard]] int32_t SoundsOf(int32_t index) const {
    return static_cast<int32_t>(std::count(Sounds.begin(), Sounds.end(), index));
  }
};

// One whole cycle of the menu clock (sound off: 16.5 per tick): the night set comes and goes, the
// lightning flashes four times with its sound once per window, and the cat walks in and back out.
TEST_F(DecorationsTest, OneCycleOfTheMenuClock) {
  MainMenuScene(msg_Create);
  ASSERT_NE(MainMenuCat, nullptr);
  ASSERT_NE(NightTree1, nullptr);
  EXPECT_FALSE(NightTree1->Visible());
  EXPECT_TRUE(DayTree1->Visible());
  Sounds.clear();

  int32_t nightStart = -1;
  std::vector<int32_t> thunderTicks;
  std::array<double, 9> catStageClock{};
  catStageClock.fill(-1.0);
  float catFurthest = 0.0f;
  bool lightningByDay = false;
  bool nightSetShown = false;
  bool daySetHiddenAtNight = false;
  for (int32_t tick = 0; tick < 3394; ++tick) {
    const size_t before = Sounds.size();
    Tick();
    if (nightStart < 0 && MainMenuTimeOfDay == msg_Night) nightStart = tick;
    for (size_t i = before; i < Sounds.size(); ++i)
      if (Sounds[i] == sfx_mm_lightning) thunderTicks.push_back(tick - nightStart);
    const size_t stage = static_cast<size_t>(MainMenuCat->FAnimStage);
    if (catStageClock[stage] < 0) catStageClock[stage] = MainMenuDayNightClock;
    catFurthest = std::max(catFurthest, MainMenuCat->FStartPos.x);
    if (MainMenuTimeOfDay == msg_Day && (NightLightning[0]->Visible() || NightLightning[1]->Visible()))
      lightningByDay = true;
    if (MainMenuTimeOfDay == msg_Night) {
      nightSetShown = nightSetShown || (NightTree1->Visible() && MainMenuRain[0]->Visible());
      if (MainMenuCrossFade >= 1.0f)
        daySetHiddenAtNight = !DayTree1->Visible() && !MainMenuSquirrel->Visible() && !MainMenuLogotip->Visible();
      // Within a window the flash follows lightning 1 at 15 %.
      if (InLightningWindowA(MainMenuLightningClock)) {
        ASSERT_TRUE(NightLightning[0]->Visible());
        EXPECT_EQ(MainMenuFlash->Alpha(), RoundEven(NightLightning[0]->Alpha() * 0.15));
      }
    }
  }
  // Night from the first tick past 16000 (tick 970) to 32000.
  EXPECT_EQ(nightStart, 969);
  EXPECT_TRUE(nightSetShown);
  EXPECT_TRUE(daySetHiddenAtNight);
  EXPECT_FALSE(lightningByDay);
  // L is 0.1 on the switch tick, so a window starting at W begins about W x 10 - 1 ticks later.
  ASSERT_EQ(thunderTicks.size(), 4u);
  const int32_t expected[4] = {279, 479, 559, 739};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(thunderTicks[i], expected[i], 1) << "flash " << i;
  // Back in day at the end, the night set is hidden again.
  EXPECT_EQ(MainMenuTimeOfDay, msg_Day);
  EXPECT_FALSE(NightTree1->Visible());
  EXPECT_FALSE(MainMenuRain[1]->Visible());
  EXPECT_TRUE(DayTree2->Visible());

  // The cat: in after 17000, sits at 22000 and 26000, back out from 30000.
  EXPECT_GT(catStageClock[1], 17000.0);
  EXPECT_LT(catStageClock[1], 17000.0 + 2 * 16.5);
  EXPECT_GT(catStageClock[3], 22000.0);
  EXPECT_LT(catStageClock[3], 22000.0 + 2 * 16.5);
  EXPECT_GT(catStageClock[5], 26000.0);
  EXPECT_GT(catStageClock[7], 30000.0);
  EXPECT_NEAR(catFurthest, 400.0f, 0.5f);
  EXPECT_EQ(MainMenuCat->FAnimStage, 0);
  EXPECT_LE(MainMenuCat->FStartPos.x, 300.0f);
  EXPECT_GT(MainMenuCat->FStartPos.x, 298.5f);
}

// With the smallest random values the squirrel's course is fixed: 101 ticks of waiting (a countdown of
// c lasts c + 1 ticks), its feet, out to 1463, two blinks, back to 1398, its feet, and a longer wait.
TEST_F(DecorationsTest, SquirrelPeepsOutBlinksAndGoesBack) {
  SetRandomSource([](int32_t) { return 0; });
  MainMenuScene(msg_Create);
  TMainMenu_Squirrel& squirrel = *MainMenuSquirrel;
  EXPECT_EQ(squirrel.FAnimStage, 0);
  EXPECT_EQ(squirrel.FTimeCounter, 100.0);

  std::array<int32_t, 8> firstTick{};
  firstTick.fill(-1);
  int32_t blinks = 0;
  bool eyesWereShown = false;
  float furthest = 0.0f;
  float feetMin = 10000.0f;
  float feetMax = 0.0f;
  for (int32_t tick = 0; tick < 1200; ++tick) {
    Tick();
    const size_t stage = static_cast<size_t>(squirrel.FAnimStage);
    if (firstTick[stage] < 0) firstTick[stage] = tick;
    const bool eyes = squirrel.FClosedEyes->Visible();
    if (eyes && !eyesWereShown) ++blinks;
    eyesWereShown = eyes;
    furthest = std::max(furthest, squirrel.X());
    if (squirrel.FFeet->Visible()) {
      feetMin = std::min(feetMin, squirrel.FFeet->X());
      feetMax = std::max(feetMax, squirrel.FFeet->X());
    }
    if (firstTick[0] >= 0 && firstTick[7] >= 0 && squirrel.FAnimStage == 0) break;
  }
  EXPECT_EQ(firstTick[1], 100) << "stage 0 runs ticks 0..100";
  EXPECT_EQ(furthest, 1463.0f) << "it stops exactly at 1463, never past it";
  EXPECT_EQ(feetMin, 1456.0f);
  EXPECT_EQ(feetMax, 1465.0f);
  EXPECT_EQ(blinks, 2);
  EXPECT_EQ(squirrel.FAnimStage, 0);
  EXPECT_EQ(squirrel.X(), 1398.0f);
  EXPECT_EQ(squirrel.FTimeCounter, 250.0);

  // Hiding it for the night restarts it, eyes and feet hidden.
  squirrel.FAnimStage = 4;
  squirrel.FClosedEyes->SetVisible(true);
  squirrel.SetGVisible(false);
  EXPECT_FALSE(squirrel.Visible());
  EXPECT_FALSE(squirrel.FAlphaLayer->Visible());
  EXPECT_FALSE(squirrel.FClosedEyes->Visible());
  EXPECT_FALSE(squirrel.FFeet->Visible());
  EXPECT_EQ(squirrel.FAnimStage, 0);
  EXPECT_EQ(squirrel.FTimeCounter, 100.0);
}

// The trees: the leaves follow their trunk's wobble clock; a hidden night tree keeps its clock.
TEST_F(DecorationsTest, TreesSwayAndHiddenTreesStandStill) {
  MainMenuScene(msg_Create);
  TMainMenu_Tree_1& day = *DayTree1;
  // The leaf centre is the table's corner plus half the picture.
  EXPECT_FLOAT_EQ(day.FLeafs[1]->FStartPos.x, 1049.0f + 30.0f);
  EXPECT_FLOAT_EQ(day.FLeafs[1]->FStartPos.y, 147.0f + 20.0f);
  EXPECT_EQ(DayTree2->FLeafs[5]->Z(), 7) << "tree 2's leaf 6 lies below its trunk";
  EXPECT_EQ(NightTree2->FLeafs[5]->Z(), 1007);
  for (int32_t i = 0; i < 40; ++i) Tick();
  EXPECT_EQ(day.TimeCounter(), 40.0);
  EXPECT_EQ(NightTree1->TimeCounter(), 0.0);
  EXPECT_EQ(NightTree2->TimeCounter(), 0.0);
  // Leaf 2 follows the trunk: corner 1's speed 3 and radius 20, a quarter of the swing.
  const double t = day.TimeCounter();
  EXPECT_FLOAT_EQ(day.FLeafs[1]->Y(), static_cast<float>(167.0 + SinStep2048(RoundEven(t * 3.0)) * 20.0 * 0.25));
  // Leaf 1 follows the second trunk, which moves after the tree: its clock of the tick before.
  EXPECT_FLOAT_EQ(day.FLeafs[0]->Y(), static_cast<float>(day.FLeafs[0]->FStartPos.y +
                                                         SinStep2048(RoundEven((t - 1.0) * 4.0)) * -20.0 * 0.15));
  EXPECT_FLOAT_EQ(day.FLeafs[3]->Angle(), static_cast<float>(CosStep2048(RoundEven(4.0 * 40.0)) * 0.025));
  // Tree 2 swings its leaves sideways with corner 2 (speed 3, radius 13).
  EXPECT_FLOAT_EQ(DayTree2->FLeafs[0]->X(),
                  static_cast<float>(DayTree2->FLeafs[0]->FStartPos.x +
                                     CosStep2048(RoundEven(DayTree2->TimeCounter() * 3.0)) * 13.0));
  // The night level reaches every part of a night tree.
  ShowMainMenuDecorations(msg_Night);
  UpdateMainMenuDecorations(128);
  EXPECT_TRUE(NightTree1->FLiana->Visible());
  EXPECT_EQ(NightTree1->FLeafs[9]->Alpha(), 128);
  EXPECT_EQ(NightTree1->FTrunk2->Alpha(), 128);
}

// The day birds perch on the button, fly off on the start and take themselves out of their slot in the
// same step in which they end; the menu's teardown then leaves no effect behind.
TEST_F(DecorationsTest, BirdsFlyOffAndLeaveNothingBehind) {
  MainMenuScene(msg_Create);
  for (int32_t i = 0; i < 80; ++i) Tick();
  ASSERT_NE(DayBirdLeft, nullptr);
  EXPECT_FLOAT_EQ(DayBirdLeft->X(), MainMenuStartButton->X() - 44.0f);
  EXPECT_FLOAT_EQ(DayBirdLeft->Y(), MainMenuStartButton->Y() - 95.0f);
  EXPECT_FLOAT_EQ(DayBirdRight->X(), MainMenuStartButton->X() + 148.0f);
  EXPECT_FLOAT_EQ(NightBirdRight->Y(), MainMenuStartButton->Y() - 100.0f);
  EXPECT_EQ(ParticleManager.SystemCount(), 1) << "the train smoke";

  StartGameBirdsFlyAway(msg_Start);
  TMM_StartGameBird* left = DayBirdLeft;
  ASSERT_EQ(left->FAnimStage, 1);
  EXPECT_NE(left->FFX, nullptr);
  EXPECT_EQ(left->DrawMode(), 1);
  EXPECT_EQ(ParticleManager.SystemCount(), 3);
  EXPECT_EQ(NightBirdLeft->FAnimStage, 0) << "night birds stay on the button";

  bool gone = false;
  for (int32_t i = 0; i < 400 && (DayBirdLeft != nullptr || DayBirdRight != nullptr); ++i) {
    const bool wasThere = DayBirdLeft != nullptr;
    SceneEngine->Move(1.0f);
    if (wasThere && DayBirdLeft == nullptr) {
      gone = true;
      EXPECT_TRUE(left->isDead()) << "the slot is cleared in the step the bird ends";
    }
    SceneEngine->Purge();
  }
  EXPECT_TRUE(gone);
  EXPECT_EQ(DayBirdRight, nullptr);
  EXPECT_EQ(ParticleManager.SystemCount(), 1);

  TMM_MainMenu_TrainSmoke* smoke = MainMenuTrainSmoke;
  MainMenuScene(msg_Destroy);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(MainMenuTrainSmoke, nullptr);
  EXPECT_EQ(NightBirdLeft, nullptr);
  // Still drawn once before the purge: it must not reach its freed effect.
  EXPECT_EQ(smoke->FFx, nullptr);
  smoke->DoDraw();
  SceneEngine->Purge();
}

TEST_F(DecorationsTest, FrontLeavesHugTheVisibleEdges) {
  MainMenuScene(msg_Create);
  struct Case {
    int32_t displayWidth;
    float scale;
    float leftX;
    float rightX;
  };
  // Leaf 3 is 300 wide (its width counts); the others have no picture here.
  const Case cases[] = {
      {1920, 1.0f, -1.0f, 1621.0f},       // exactly the design width
      {2560, 1.0f, 319.0f, 1621.0f},      // wider: centred, the leaves at the design picture's edges
      {1280, 1.0f, -1.0f, 1301.0f},       // narrower: the right edge moves in by the hidden half
      {1280, 0.5f, 319.0f, 1621.0f},      // 2560 design units visible
  };
  for (const Case& c : cases) {
    DisplaySize = TPoint2px{c.displayWidth, 1080};
    ScreenScale = TPoint2{c.scale, c.scale};
    for (TMM_MainMenu_FrontLeaf* leaf : DayFrontLeafs) leaf->UpdateCoords();
    EXPECT_FLOAT_EQ(DayFrontLeafs[0]->X(), c.leftX) << c.displayWidth << " at " << c.scale;
    EXPECT_FLOAT_EQ(DayFrontLeafs[2]->X(), c.rightX) << c.displayWidth << " at " << c.scale;
    EXPECT_FLOAT_EQ(DayFrontLeafs[2]->Y(), -1.0f);
  }
}

}  // namespace
}  // namespace orvane
