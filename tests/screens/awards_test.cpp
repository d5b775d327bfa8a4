// Awards: thresholds by award (below, at, above; one medal per check; earned stays earned), the queue
// and the pop-up's life, the progress strips, and the awards screen's description and exits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "screens/awards.h"
#include "screen_test_support.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// Sets the counter award `index` reads.
void SetCounter(int32_t index, int32_t value) {
  switch (index) {
    case 1:
      Player.Levels.assign(static_cast<size_t>(value), TPlayerSavedLevel{2});
      break;
    case 2: Player.Score = value; break;
    case 3: Player.BirdsWereBurned = value; break;
    case 4: Player.CatsWereKilled = value; break;
    case 5: Player.MaxCombo = value; break;
    case 6: Player.BonusesActivated = value; break;
    case 7: Player.BirdsPainted = value; break;
    case 8: Player.WallsDestroyed = value; break;
    case 9: Player.BirdsUnbounded = value; break;
    case 10: Player.CrownsKilled = value; break;
    default: break;
  }
}

class AwardsTest : public testing_screens::ScreenFixture {
 protected:
  void SetUp() override {
    ResetSharedModules();
    ResetAwards();
    AddPicture("NewAward_Panel.image", 440, 150);
    AddPicture("MM_Awards_Panel.image", 1142, 900);
    AddPicture("MM_Awards_Slot.image", 450, 150);
    AddPicture("MM_Awards_Bar.image", 200, 20);
    AddPicture("MM_Awards_Progress.image", 200, 20);
    AddPicture("MM_Awards_Description_Panel.image", 423, 250);
    AddPicture("blackpixel.image", 1, 1);
    AddPicture("Button_1_208_shadow.image", 208, 72);
    OpenScene();
    Awards_Back_Button.ButtonWidth = 208;
    Awards_Back_Button.ButtonScale = TPoint2{1.0f, 1.0f};
    RegisterAwards();
    RecordSounds();
  }
  void TearDown() override {
    CloseScene();
    ResetAwards();
    ResetSharedModules();
  }
  // The process step of state 11, as the frame loop runs it.
  void AwardsStep() {
    CallScene(SceneTable.Update[11]);
    SceneEngine->Move(1.0f);
    CursorCollision();
    CallScene(SceneTable.AfterCollide[11]);
    SceneEngine->Purge();
  }
};

TEST_F(AwardsTest, ThresholdsBelowAtAndAboveForEveryAward) {
  for (int32_t a = 1; a <= 10; ++a) {
    const auto& t = AwardThresholds[static_cast<size_t>(a)];
    for (int32_t m = 0; m < 3; ++m) {
      struct Case {
        int32_t counter;
        int32_t medal;
      };
      // Starting from medal m: one below its next threshold earns nothing; at it and above it, one step.
      for (const Case& c : {Case{t[m] - 1, m}, Case{t[m], m + 1}, Case{t[m] + 1, m + 1}}) {
        SCOPED_TRACE("award " + std::to_string(a) + " from medal " + std::to_string(m) + " counter " +
                     std::to_string(c.counter));
        ResetProfilesState();
        ClearNewAwards();
        Player.Awards[static_cast<size_t>(a)] = m;
        SetCounter(a, c.counter);
        EXPECT_EQ(GetAwardCounter(a), c.counter);
        CheckAward(a);
        EXPECT_EQ(Player.Awards[static_cast<size_t>(a)], c.medal);
      }
    }
  }
  EXPECT_FALSE(AwardCounterReached(0, 0));
  EXPECT_FALSE(AwardCounterReached(11, 0));
  EXPECT_EQ(GetAwardCounter(11), 0);
}

TEST_F(AwardsTest, OneMedalPerCheckAndAnEarnedMedalStaysEarned) {
  // A score that jumps from 0 to 130000 earns bronze now and silver at the next check.
  SetCounter(2, 130000);
  CheckAward(2);
  EXPECT_EQ(Player.Awards[2], 1);
  CheckAward(2);
  EXPECT_EQ(Player.Awards[2], 2);
  CheckAward(2);
  EXPECT_EQ(Player.Awards[2], 2);
  SetCounter(2, 300000);
  CheckAward(2);
  CheckAward(2);
  EXPECT_EQ(Player.Awards[2], 3);
  // Counters never take a medal back.
  SetCounter(2, 0);
  CheckAllAwards();
  EXPECT_EQ(Player.Awards[2], 3);
  // Medals 1, 2 and 3 were queued in that order (the first went straight to the pop-up).
  ASSERT_NE(NewAwardSprite, nullptr);
  EXPECT_EQ(NewAwardSprite->FMedal, 1);
  ASSERT_EQ(NewAwards.size(), 2u);
  EXPECT_EQ(NewAwards[0].Medal, 2);
  EXPECT_EQ(NewAwards[1].Medal, 3);
}

TEST_F(AwardsTest, PopupsFollowOneAnotherAndNeverPassFullOpacity) {
  SetCounter(4, 25);
  SetCounter(5, 7);
  CheckAward(4);
  CheckAward(5);
  EXPECT_EQ(CountSound(sfx_award_new), 1);
  EXPECT_EQ(NewAwardSpriteCount, 1);
  TNewAwardSprite* first = NewAwardSprite;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FAwardIndex, 4);
  EXPECT_EQ(first->FIconSprite->ImageName(), "award_4_medal_1.image");
  EXPECT_EQ(first->X(), 740.0f);
  EXPECT_EQ(first->Y(), 840.0f);

  int32_t maxAlpha = 0;
  int calls = 0;
  while (NewAwardSprite == first && calls < 1000) {
    SceneEngine->Move(1.0f);
    ++calls;
    if (NewAwardSprite == first) {
      maxAlpha = std::max(maxAlpha, first->Alpha());
      if (first->FShowStage == 6) {
        EXPECT_EQ(first->Alpha(), 255);
      }
    }
  }
  // 1 + 6 + 1 + 26 + 1 + 172 + 51 + 1 steps; the next pop-up is made in the last of them.
  EXPECT_EQ(calls, 259);
  EXPECT_EQ(maxAlpha, 255);
  EXPECT_TRUE(first->isDead());
  ASSERT_NE(NewAwardSprite, nullptr);
  EXPECT_EQ(NewAwardSprite->FAwardIndex, 5);
  EXPECT_EQ(NewAwardSpriteCount, 1);
  EXPECT_TRUE(NewAwards.empty());
  EXPECT_EQ(CountSound(sfx_award_new), 2);
}

TEST_F(AwardsTest, ClearingTheQueueRemovesThePopupSoNothingSavesLater) {
  SetCounter(3, 10);
  SetCounter(4, 25);
  CheckAllAwards();
  ASSERT_NE(NewAwardSprite, nullptr);
  ASSERT_EQ(NewAwards.size(), 1u);
  TNewAwardSprite* shown = NewAwardSprite;
  ClearNewAwards();
  EXPECT_TRUE(NewAwards.empty());
  EXPECT_EQ(NewAwardSprite, nullptr);
  EXPECT_EQ(NewAwardSpriteCount, 0);
  EXPECT_TRUE(shown->isDead());
  KillNewAwardSprite();  // nothing on screen: nothing happens
  EXPECT_EQ(NewAwardSpriteCount, 0);
}

TEST_F(AwardsTest, ProgressStripShareOfThePicture) {
  struct Case {
    int32_t counter;
    int32_t width;  // of a 200 wide picture; 0 is the whole picture
  };
  // Award 3: gold at 200. b = counter / 200 * 0.94 + 0.03.
  for (const Case& c : {Case{0, 6}, Case{100, 100}, Case{199, 193}, Case{200, 0}, Case{5000, 0}}) {
    SCOPED_TRACE(c.counter);
    SetCounter(3, c.counter);
    EXPECT_EQ(AwardProgressWidth(3, 200), c.width);
  }
}

TEST_F(AwardsTest, OpeningTheScreenPromotesAndLaysOutTheSlots) {
  SetCounter(3, 95);  // past bronze and silver without a check
  GameState = 6;
  AwardsScene(msg_Create);
  EXPECT_EQ(GameState, 11);
  EXPECT_EQ(Player.Awards[3], 1);  // one step per check
  ASSERT_NE(AwardSlots[3], nullptr);
  TMMAwardSprite* slot = AwardSlots[3];
  EXPECT_EQ(slot->X(), 390.0f + 140.0f);
  EXPECT_EQ(slot->Y(), 55.0f + 220.0f);
  // Bronze 10 and silver 90 of gold 200 along the 187-unit bar.
  EXPECT_FLOAT_EQ(slot->FMedals[1]->X(), 10.0f / 200.0f * 187.0f + slot->X() + 168.0f - 16.0f);
  EXPECT_FLOAT_EQ(slot->FMedals[2]->X(), 90.0f / 200.0f * 187.0f + slot->X() + 168.0f - 16.0f);
  EXPECT_FLOAT_EQ(slot->FMedals[3]->X(), slot->X() + 337.0f);
  EXPECT_EQ(slot->FProgressSprite->RenderSize().x, AwardProgressWidth(3, 200));
  EXPECT_EQ(slot->FIconSprite->ImageName(), "award_3_medal_1.image");
  EXPECT_EQ(AwardsBackButton->X(), 390.0f + 430.0f);

  // The backdrop darkens by 5 per step up to 125.
  for (int i = 0; i < 30; ++i) AwardsStep();
  EXPECT_EQ(AwardsBackdrop->Alpha(), 125);
}

TEST_F(AwardsTest, DescriptionFollowsTheCursorAndRestartsPerSlot) {
  Player.Awards[10] = 2;
  AwardsScene(msg_Create);
  TMMAwardSprite* slot10 = AwardSlots[10];
  FormMouseMove(static_cast<int32_t>(slot10->X()) + 100, static_cast<int32_t>(slot10->Y()) + 50);
  AwardsStep();
  EXPECT_EQ(AwardsShownSlot, 10);
  EXPECT_EQ(CountSound(sfx_button_over), 1);
  EXPECT_EQ(AwardsDescription->Alpha(), 0);
  AwardsStep();
  AwardsStep();
  EXPECT_EQ(AwardsDescription->Alpha(), 30);
  // Slot 10 opens its description left of and above the cursor.
  EXPECT_EQ(AwardsDescription->X(), static_cast<float>(CursorX) - 423.0f);
  EXPECT_EQ(AwardsDescription->Y(), static_cast<float>(CursorY) - 250.0f);
  EXPECT_TRUE(AwardsDescription->FCompleteIcons[2]->Visible());
  EXPECT_FALSE(AwardsDescription->FCompleteIcons[3]->Visible());

  TMMAwardSprite* slot1 = AwardSlots[1];
  FormMouseMove(static_cast<int32_t>(slot1->X()) + 100, static_cast<int32_t>(slot1->Y()) + 50);
  AwardsStep();
  EXPECT_EQ(AwardsShownSlot, 1);
  EXPECT_EQ(AwardsDescription->Alpha(), 0);
  AwardsStep();
  EXPECT_EQ(AwardsDescription->X(), static_cast<float>(CursorX));

  // Off every slot the description hides.
  FormMouseMove(5, 5);
  AwardsStep();
  EXPECT_EQ(AwardsShownSlot, 0);
  EXPECT_FALSE(AwardsDescription->Visible());
}

TEST_F(AwardsTest, BackAndEscapeCloseTheScreenToTheMainMenu) {
  AwardsScene(msg_Create);
  TAwardsButtonSprite* back = AwardsBackButton;
  FormMouseMove(static_cast<int32_t>(back->X()) + 100, static_cast<int32_t>(back->Y()) + 30);
  FormClick();
  EXPECT_EQ(GameState, 6);
  EXPECT_EQ(AwardsPanel, nullptr);
  EXPECT_TRUE(back->isDead());
  EXPECT_EQ(CountSound(sfx_button_click), 1);
  SceneEngine->Purge();

  AwardsScene(msg_Create);
  EXPECT_EQ(GameState, 11);
  EscapeButtonPressed();
  EXPECT_EQ(GameState, 6);
  EXPECT_EQ(AwardsPanel, nullptr);
}

}  // namespace
}  // namespace orvane
