// The help screen: which entries are unlocked for a profile, the pages they make and the page the
// screen opens on, paging with the enabled buttons, the hover without a click sound, and closing that
// gives the state back and leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "screens/help_screen.h"
#include "screen_test_support.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// A profile of 56 levels whose first `reached` are finished.
void ProfileAt(int32_t reached) {
  Player.Levels.assign(56, TPlayerSavedLevel{0});
  for (int32_t i = 0; i < reached && i < 56; ++i) Player.Levels[static_cast<size_t>(i)].FStatus = 1;
}

class HelpScreenTest : public testing_screens::ScreenFixture {
 protected:
  void SetUp() override {
    ResetSharedModules();
    ResetHelpScreen();
    AddPicture("MM_Awards_Panel.image", 1142, 900);
    AddPicture("blackpixel.image", 1, 1);
    AddPicture("MM_Options_Back_Button.image", 100, 60);
    AddPicture("Button_1_88_shadow.image", 88, 72);
    AddPicture("Button_1_88_shadow_gs.image", 88, 72);
    for (int32_t i = 0; i < HelpEntryCount; ++i) AddPicture("help_" + std::to_string(i) + ".image", 340, 200);
    OpenScene();
    RegisterHelpScreen();
    RecordSounds();
    GameState = 0;
    Baseline = SceneEngine->Count();
  }
  void TearDown() override {
    ResetHelpScreen();
    CloseScene();
    ResetSharedModules();
  }
  void PointAt(TPoint2 at) { FormMouseMove(static_cast<int32_t>(at.x) + 20, static_cast<int32_t>(at.y) + 20); }
  void Click(TPoint2 at) {
    PointAt(at);
    FormMouseDown(platform::TMouseButton::Left);
    FormMouseUp(platform::TMouseButton::Left);
    FormClick();
  }
  // The entry each place shows, -1 for a hidden place.
  [[nodiscard]] std::vector<int32_t> ShownEntries() const {
    std::vector<int32_t> shown;
    for (int32_t i = 1; i <= HelpBlocksPerPage; ++i) {
      const THelpBlockSprite* b = HelpBlocks[static_cast<size_t>(i)];
      if (!b->Visible()) {
        shown.push_back(-1);
        continue;
      }
      const std::string& name = b->ImageName();
      shown.push_back(std::stoi(name.substr(5, name.size() - 5 - 6)));
    }
    return shown;
  }
  int32_t Baseline = 0;
};

TEST_F(HelpScreenTest, EntriesUnlockedByTheReachedLevel) {
  struct Case {
    int32_t reached;
    int32_t unlocked;  // the highest entry offered
    int32_t pages;
    std::vector<int32_t> lastPage;
    bool left;
    bool right;
  };
  const Case cases[] = {
      {0, 2, 1, {0, 1, 2}, false, false},
      {1, 3, 2, {3, -1, -1}, true, false},
      {6, 7, 3, {6, 7, -1}, true, false},
      {17, 12, 5, {12, -1, -1}, true, false},
      {44, 20, 7, {18, 19, 20}, true, false},
      {56, 20, 7, {18, 19, 20}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reached " + std::to_string(c.reached));
    ProfileAt(c.reached);
    ASSERT_EQ(ReachedLevel(), std::min(c.reached, 55));
    HelpScene(msg_Create);
    EXPECT_EQ(HelpUnlockedCount, c.unlocked);
    EXPECT_EQ(HelpPageCount, c.pages);
    EXPECT_EQ(HelpPage, c.pages);  // opens on the last page, where the newest entries are
    EXPECT_EQ(ShownEntries(), c.lastPage);
    EXPECT_EQ(HelpLeftButton->Enabled(), c.left);
    EXPECT_EQ(HelpRightButton->Enabled(), c.right);
    HelpScene(msg_Destroy);
    SceneEngine->Purge();
  }
  // A profile without levels still gets the first three entries.
  Player.Levels.clear();
  EXPECT_EQ(HelpUnlockedFor(ReachedLevel()), 2);
  EXPECT_EQ(HelpPagesFor(2), 1);
}

TEST_F(HelpScreenTest, PagingBackAndForthShowsTheSameEntries) {
  ProfileAt(9);  // entries 0..9: four pages
  HelpScene(msg_Create);
  ASSERT_EQ(HelpPageCount, 4);
  EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{9, -1, -1}));
  for (int32_t page = 3; page >= 1; --page) {
    Click(HelpLeftButton->Position());
    EXPECT_EQ(HelpPage, page);
  }
  EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_FALSE(HelpLeftButton->Enabled());
  // The grey "<" is not found by the cursor: a click on it stays unspent.
  Click(HelpLeftButton->Position());
  EXPECT_EQ(HelpPage, 1);
  EXPECT_TRUE(MouseClicked);
  MouseClicked = false;
  Click(HelpRightButton->Position());
  EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{3, 4, 5}));
  Click(HelpRightButton->Position());
  Click(HelpRightButton->Position());
  EXPECT_EQ(HelpPage, 4);
  EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{9, -1, -1}));
  EXPECT_FALSE(HelpRightButton->Enabled());
  // Help buttons make no click sound.
  EXPECT_EQ(CountSound(sfx_button_click), 0);
}

TEST_F(HelpScreenTest, HoverSoundsOnceAndLightsTo90) {
  ProfileAt(9);
  HelpScene(msg_Create);
  PointAt(HelpLeftButton->Position());
  CursorCollision();
  CursorCollision();
  EXPECT_EQ(CountSound(sfx_button_over), 1);
  EXPECT_EQ(HelpLeftButton->LightLevel(), 90.0f);
  // Only the help's buttons fade while the screen is open: 90 - 7 per step.
  CallScene(SceneTable.Update[15]);
  EXPECT_EQ(HelpLeftButton->LightLevel(), 83.0f);
}

TEST_F(HelpScreenTest, BackAndEscapeCloseAndGiveTheStateBack) {
  for (const bool viaEscape : {false, true}) {
    SCOPED_TRACE(viaEscape ? "escape" : "back");
    ProfileAt(3);
    HelpScene(msg_Create);
    EXPECT_EQ(GameState, 15);
    EXPECT_TRUE(HelpOpen);
    // Escape does not wait for the backdrop.
    if (viaEscape)
      EscapeButtonPressed();
    else
      Click(HelpBackButton->Position());
    EXPECT_EQ(GameState, 0);
    EXPECT_FALSE(HelpOpen);
    EXPECT_EQ(HelpPanel, nullptr);
    SceneEngine->Purge();
    EXPECT_EQ(SceneEngine->Count(), Baseline);
  }
  // Reopened after paging it starts on the last page again.
  ProfileAt(9);
  HelpScene(msg_Create);
  Click(HelpLeftButton->Position());
  HelpScene(msg_Destroy);
  HelpScene(msg_Create);
  EXPECT_EQ(HelpPage, 4);
}

}  // namespace
}  // namespace orvane
