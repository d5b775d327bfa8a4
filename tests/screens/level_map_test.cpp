// The level map: the way shown, the eggs and the reach of the hover for profiles at the start, in the
// middle and past the end of the campaign; the egg positions rule; hover and clicks (an egg's click
// starts its level, a click elsewhere is left alone); Start and Menu; and a clean teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/events.h"
#include "platform/image_list.h"
#include "screens/level_map.h"
#include "screen_test_support.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// A levels list of `count` startable entries, each egg centred on its place on the way (levels past
// the way's end go below its last place, one egg apart).
TLevelsList CampaignList(int32_t count) {
  TLevelsList list(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TMapPointF a = MapEggAnchor(i);
    if (i >= MapLevelCount) a.y += 50.0 * (i - MapLevelCount + 1);
    list[static_cast<size_t>(i)].Location = 1;
    list[static_cast<size_t>(i)].FileName = "level_" + std::to_string(i + 1);
    list[static_cast<size_t>(i)].MapCoord =
        TCoord2{static_cast<int32_t>(std::lround(a.x)) - MapEggCentreOffset.x,
                static_cast<int32_t>(std::lround(a.y)) - MapEggCentreOffset.y};
    list[static_cast<size_t>(i)].Startable = true;
  }
  return list;
}

// Statuses: `finished` levels done (every third with its task), the rest open.
TPlayerSavedLevels Statuses(int32_t count, int32_t finished) {
  TPlayerSavedLevels levels(static_cast<size_t>(count));
  for (int32_t i = 0; i < finished && i < count; ++i) levels[static_cast<size_t>(i)].FStatus = i % 3 == 0 ? 2 : 1;
  return levels;
}

class LevelMapTest : public testing_screens::ScreenFixture {
 protected:
  void SetUp() override {
    ResetSharedModules();
    ResetLevelMap();
    ResetSceneTransitions();
    ResetLevelDataModule();
    AddPicture("map_nest.image", MapEggWidth, MapEggHeight);
    for (const char* egg : {"map_egg_0.image", "map_egg_1.image", "map_egg_2.image"}) AddPicture(egg, MapEggWidth, MapEggHeight);
    AddPicture("map_level_panel.image", 100, 80);
    AddPicture("map_way_1.image", 16, 10);
    AddPicture("map_bg.image", 1920, 1080);
    AddPicture("Panel_Score_map.image", 300, 80);
    AddPicture("Panel_Centre.image", 64, 90);
    AddPicture("map_panel_left.image", 60, 100);
    AddPicture("map_panel_right.image", 60, 100);
    AddPicture("Button_1_208_shadow.image", 208, 72);
    AddPicture("blackpixel.image", 1, 1);
    OpenScene();
    for (TKMTextButton* caption : {&Map_Menu_button, &Map_Start_button}) {
      caption->ButtonWidth = 208;
      caption->ButtonScale = TPoint2{1.0f, 1.0f};
    }
    RegisterSceneTransitions();
    CreateChangeSceneFx();
    RegisterLevelMap();
    RecordSounds();
    GameState = 1;
  }
  void TearDown() override {
    ResetLevelMap();
    CloseScene();
    ResetSceneTransitions();
    ResetSharedModules();
    ResetLevelDataModule();
  }
  void OpenMap(int32_t listSize, int32_t profileSize, int32_t finished) {
    LevelsList = CampaignList(listSize);
    Player.Levels = Statuses(profileSize, finished);
    MapScene(msg_Create);
  }
  void PointAt(double x, double y) { FormMouseMove(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))); }
  void PointAtEgg(int32_t level) {
    const TPoint2 c = MapLevels[static_cast<size_t>(level)]->FCenter;
    PointAt(c.x, c.y);
  }
  // A click as the window delivers it in state 1.
  void Click() {
    FormMouseDown(platform::TMouseButton::Left);
    FormMouseUp(platform::TMouseButton::Left);
    FormClick();
  }
  [[nodiscard]] int32_t VisibleDots() const {
    int32_t n = 0;
    for (const TMapWaySprite* dot : MapWay) n += dot != nullptr && dot->Visible() ? 1 : 0;
    return n;
  }
  [[nodiscard]] bool SceneChangeTo(TChangeSceneNames kind) const {
    return IsChangingScene() && ChangeSceneFx->Kind() == kind;
  }
};

TEST_F(LevelMapTest, TheWayShownStaysInsideItsTable) {
  struct Case {
    int32_t reached;
    int32_t lastDot;
  };
  for (const Case& c : {Case{-1, -1}, Case{0, -1}, Case{1, 0}, Case{20, 42}, Case{55, 178}, Case{56, 178},
                        Case{200, 178}}) {
    SCOPED_TRACE("reached " + std::to_string(c.reached));
    EXPECT_EQ(MapWayProgressOf(c.reached), c.lastDot);
  }
}

TEST_F(LevelMapTest, ProfilesAtTheStartInTheMiddleAndPastTheEnd) {
  struct Case {
    const char* name;
    int32_t listSize;
    int32_t profileSize;
    int32_t finished;
    int32_t currentLevel;  // MapCurrentLevel: how far the hover reaches
    int32_t dots;          // dots shown
    int32_t visibleEggs;
  };
  const Case cases[] = {
      {"new profile", 56, 56, 0, 0, 0, 1},
      {"twenty levels done", 56, 56, 20, 20, 43, 21},
      {"every level done", 56, 56, 56, 55, 179, 56},
      // A longer list than the way: the way ends, the eggs past its end still count.
      {"past the end of the way", 60, 60, 58, 58, 179, 59},
      // A profile that knows more levels than the list: the hover stays on the eggs there are.
      {"profile longer than the list", 10, 56, 30, 9, 89, 10},
      {"no levels at all", 0, 0, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenMap(c.listSize, c.profileSize, c.finished);
    EXPECT_EQ(MapCurrentLevel, c.currentLevel);
    EXPECT_EQ(VisibleDots(), c.dots);
    ASSERT_EQ(MapLevels.size(), static_cast<size_t>(c.listSize));
    int32_t visible = 0;
    for (size_t i = 0; i < MapLevels.size(); ++i) {
      const TMapLevel* egg = MapLevels[i];
      visible += egg->Visible() ? 1 : 0;
      EXPECT_EQ(egg->FLevelIndex, static_cast<int32_t>(i));
      // Each egg at its map position + (-1, -7), its centre half a nest away.
      const TCoord2 at = LevelsList[i].MapCoord;
      EXPECT_EQ(egg->X(), static_cast<float>(at.x - 1));
      EXPECT_EQ(egg->Y(), static_cast<float>(at.y - 7));
      EXPECT_EQ(egg->FCenter.x, egg->X() + MapEggWidth / 2.0f);
      EXPECT_EQ(egg->FCenter.y, egg->Y() + MapEggHeight / 2.0f);
      EXPECT_EQ(egg->ImageName(), "map_egg_" + std::to_string(egg->FStatus) + ".image");
    }
    EXPECT_EQ(visible, c.visibleEggs);
    if (c.currentLevel >= 0 && static_cast<size_t>(c.currentLevel) < MapLevels.size()) {
      // The level to play next shows the plain egg.
      const TMapLevel* next = MapLevels[static_cast<size_t>(c.currentLevel)];
      EXPECT_TRUE(next->Visible());
      PointAtEgg(c.currentLevel);
      EXPECT_EQ(FindMapLevelAtCursor(), c.currentLevel);
    }
    if (static_cast<size_t>(c.currentLevel + 1) < MapLevels.size()) {
      // The hover never reaches past the reached level, although hidden eggs still collide.
      PointAtEgg(c.currentLevel + 1);
      EXPECT_NE(FindMapLevelAtCursor(), c.currentLevel + 1);
    }
    MapScene(msg_Destroy);
    SceneEngine->Purge();
  }
}

TEST_F(LevelMapTest, TestKeyF6FinishesEveryOpenLevelOnlyWithTheSwitch) {
  LevelsList = CampaignList(56);
  Player.Levels = Statuses(56, 10);
  const TPlayerSavedLevels before = Player.Levels;
  CheatKeys = false;
  FormKeyDown(platform::TKey::F6);
  EXPECT_EQ(Player.Levels[10].FStatus, 0) << "F6 without -cht";

  CheatKeys = true;
  FormKeyDown(platform::TKey::F6);
  for (size_t i = 0; i < Player.Levels.size(); ++i) {
    SCOPED_TRACE(i);
    // Finished levels keep their status (a second task done stays done); the rest become finished.
    EXPECT_EQ(Player.Levels[i].FStatus, before[i].FStatus != 0 ? before[i].FStatus : 1);
  }
  // The next map shows every egg, and the last level can be started from it.
  MapScene(msg_Create);
  EXPECT_EQ(MapCurrentLevel, 55);
  EXPECT_TRUE(std::all_of(MapLevels.begin(), MapLevels.end(), [](const TMapLevel* egg) { return egg->Visible(); }));
  MapScene(msg_Destroy);
  SceneEngine->Purge();
  CheatKeys = false;
}

TEST_F(LevelMapTest, EggPositionsRule) {
  // The campaign list built from the anchors keeps the rule; each way of breaking it is named.
  TLevelsList list = CampaignList(MapLevelCount);
  EXPECT_TRUE(CheckMapPositions(list).empty());
  // Level 0 sits before the first dot (the way starts leftwards), the last level past the last dot,
  // the rest between two dots.
  EXPECT_GT(MapEggAnchor(0).x, MapWayDots[0].x);
  EXPECT_GT(MapEggAnchor(MapLevelCount - 1).x, MapWayDots[MapWayDotCount - 1].x);
  EXPECT_DOUBLE_EQ(MapEggAnchor(28).x, (MapWayDots[80].x + MapWayDots[81].x) / 2.0);

  list[7].MapCoord.x += 10;
  std::vector<std::string> problems = CheckMapPositions(list);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("level 7"), std::string::npos);

  list = CampaignList(MapLevelCount - 1);
  problems = CheckMapPositions(list);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("55"), std::string::npos);
}

TEST_F(LevelMapTest, AClickOnAnEggStartsThatLevel) {
  OpenMap(56, 56, 10);
  PointAtEgg(4);
  Click();
  EXPECT_EQ(Player.Level, 4);
  EXPECT_TRUE(SceneChangeTo(fl_Map_Start));
  // The click was spent on the egg, with one click sound.
  EXPECT_FALSE(MouseClicked);
  EXPECT_EQ(std::count(Sounds.begin(), Sounds.end(), sfx_button_click), 1);
}

TEST_F(LevelMapTest, AClickThatFindsNoEggIsLeftAlone) {
  OpenMap(56, 56, 10);
  Player.Level = 2;
  // Off every egg: the cursor meets only itself, and the click stays for the input to forget.
  PointAt(1800.0, 600.0);
  Click();
  EXPECT_TRUE(MouseClicked);
  EXPECT_FALSE(IsChangingScene());
  EXPECT_EQ(Player.Level, 2);
  // A hidden egg past the reached level collides but is out of reach.
  MouseClicked = false;
  PointAtEgg(30);
  Click();
  EXPECT_FALSE(IsChangingScene());
  EXPECT_EQ(Player.Level, 2);
  // A level the list refuses keeps the map.
  LevelsList[3].Startable = false;
  MouseClicked = false;
  PointAtEgg(3);
  Click();
  EXPECT_FALSE(IsChangingScene());
  EXPECT_EQ(Player.Level, 2);
}

TEST_F(LevelMapTest, HoverTakesTheNearerEggAndFadesItsNumberIn) {
  LevelsList = CampaignList(56);
  // Two eggs 20 units apart: a cursor between them, nearer the second, takes the second.
  LevelsList[1].MapCoord = TCoord2{500, 500};
  LevelsList[2].MapCoord = TCoord2{520, 500};
  // Two lone eggs far from the others.
  LevelsList[4].MapCoord = TCoord2{1700, 200};
  LevelsList[5].MapCoord = TCoord2{1700, 400};
  Player.Levels = Statuses(56, 5);
  MapScene(msg_Create);
  PointAt(MapLevels[1]->FCenter.x + 12.0, MapLevels[1]->FCenter.y);
  EXPECT_EQ(FindMapLevelAtCursor(), 2);
  PointAt(MapLevels[1]->FCenter.x + 8.0, MapLevels[1]->FCenter.y);
  EXPECT_EQ(FindMapLevelAtCursor(), 1);
  // Exactly 25 away on an axis is outside.
  PointAt(MapLevels[4]->FCenter.x, MapLevels[4]->FCenter.y + 25.0);
  EXPECT_EQ(FindMapLevelAtCursor(), -1);

  // Staying on one egg fades the number in over 17 calls; moving to another restarts it at 0.
  PointAtEgg(4);
  MapButtonClick(CursorPoint);
  EXPECT_EQ(MapLevelPanel->FLevel, 4);
  EXPECT_EQ(MapLevelPanel->Alpha(), 0);
  EXPECT_TRUE(MapLevelPanel->Visible());
  for (int i = 0; i < 16; ++i) MapButtonClick(CursorPoint);
  EXPECT_EQ(MapLevelPanel->Alpha(), 240);
  MapButtonClick(CursorPoint);
  EXPECT_EQ(MapLevelPanel->Alpha(), 255);
  EXPECT_EQ(MapLevels[4]->LightLevel(), 100.0f);
  EXPECT_EQ(MapLevelPanel->X(), static_cast<float>(CursorX + 8.0));
  PointAtEgg(5);
  MapButtonClick(CursorPoint);
  EXPECT_EQ(MapLevelPanel->FLevel, 5);
  EXPECT_EQ(MapLevelPanel->Alpha(), 0);
  PointAt(1800.0, 600.0);
  MapButtonClick(CursorPoint);
  EXPECT_FALSE(MapLevelPanel->Visible());
  EXPECT_EQ(MapLevelPanel->FLevel, -1);
  EXPECT_EQ(MapPreviousHoveredLevel, -1);
}

TEST_F(LevelMapTest, StartPlaysTheFirstOpenLevelAndMenuLeaves) {
  struct Case {
    const char* name;
    int32_t finished;
    int32_t level;
  };
  // With every level done the first one finished without its task (level 1) is played again.
  for (const Case& c : {Case{"some done", 12, 12}, Case{"all done", 56, 1}}) {
    SCOPED_TRACE(c.name);
    ResetSceneTransitions();
    CreateChangeSceneFx();
    OpenMap(56, 56, c.finished);
    const TPoint2 at = MapStartButton->Position();
    PointAt(at.x + 20.0, at.y + 20.0);
    Click();
    EXPECT_EQ(Player.Level, c.level);
    EXPECT_TRUE(SceneChangeTo(fl_Map_Start));
    MapScene(msg_Destroy);
    SceneEngine->Purge();
  }

  // Without levels Start does nothing.
  ResetSceneTransitions();
  CreateChangeSceneFx();
  OpenMap(0, 0, 0);
  Player.Level = 0;
  PointAt(MapStartButton->Position().x + 20.0, MapStartButton->Position().y + 20.0);
  Click();
  EXPECT_FALSE(IsChangingScene());
  // Menu goes back to the main menu; so does Escape.
  PointAt(MapMenuButton->Position().x + 20.0, MapMenuButton->Position().y + 20.0);
  Click();
  EXPECT_TRUE(SceneChangeTo(fl_Map_MainMenu));
  ResetSceneTransitions();
  CreateChangeSceneFx();
  EscapeButtonPressed();
  EXPECT_TRUE(SceneChangeTo(fl_Map_MainMenu));
}

TEST_F(LevelMapTest, TheRunningLightFlashesADotAndItFadesBack) {
  OpenMap(56, 56, 56);
  MapLightPosition = 9.7;
  UpdateMap();  // 10.1 -> dot 10
  EXPECT_EQ(MapWay[10]->Alpha(), 200);
  for (int i = 0; i < 20; ++i) MapWay[10]->DoMove(1.0f);
  EXPECT_EQ(MapWay[10]->Alpha(), 100);
  EXPECT_EQ(MapWay[10]->Blue(), 100);
  EXPECT_EQ(MapWay[10]->Green(), 255);
  // Past the last dot the light rests until 279, then starts again.
  MapLightPosition = 278.8;
  UpdateMap();
  EXPECT_EQ(MapLightPosition, 0.0);
}

TEST_F(LevelMapTest, LeavingTheMapLeavesNothingBehind) {
  const int32_t before = SceneEngine->Count();
  OpenMap(56, 56, 20);
  EXPECT_GT(SceneEngine->Count(), before + MapWayDotCount + 56);
  MapScene(msg_Destroy);
  SceneEngine->Purge();
  EXPECT_EQ(SceneEngine->Count(), before);
  EXPECT_TRUE(MapLevels.empty());
  EXPECT_EQ(MapLevelPanel, nullptr);
  EXPECT_EQ(MapStartButton, nullptr);
  for (const TMapWaySprite* dot : MapWay) EXPECT_EQ(dot, nullptr);
}

}  // namespace
}  // namespace orvane
