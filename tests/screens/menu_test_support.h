// The main menu and its dialogs on a headless scene: a picture list with the menu's and dialogs'
// pictures (sizes only), a small font in both font slots, every scene registered, per-test user folders
// under the test home, and the interface sounds recorded.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap_font.h"
#include "engine/font_list.h"
#include "platform/diagnostics.h"
#include "screens/choose_player.h"
#include "screens/enter_name.h"
#include "screens/main_menu.h"
#include "shell/button_test_support.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane::testing_menu {

// Every letter, digit and a few accented letters, 4 x 8 pixels in an 8-pixel cell; no blank (as the
// game's fonts) and nothing beyond Latin-1.
inline std::string MenuFontXml() {
  std::string xml = R"(<font width="8" height="8">)";
  auto add = [&](int code) {
    xml += "<item ascii=\"" + std::to_string(code) + "\" top=\"0\" x=\"0\" y=\"0\" width=\"4\" height=\"8\"/>";
  };
  for (int c = '0'; c <= '9'; ++c) add(c);
  for (int c = 'A'; c <= 'Z'; ++c) add(c);
  for (int c = 'a'; c <= 'z'; ++c) add(c);
  for (int c : {95, 196, 201, 214, 220, 223, 224, 233, 241, 246, 252}) add(c);
  xml += "</font>";
  return xml;
}

// The game's own text file, so that the buttons get their real captions and sizes.
inline void LoadGameTexts() {
  const char* fixtures = std::getenv("ORV_FIXTURES");
  ASSERT_NE(fixtures, nullptr);
  std::ifstream in(std::filesystem::path(fixtures) / ".." / ".." / "data" / "text" / "Text.xml", std::ios::binary);
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(xml.empty());
  ASSERT_TRUE(LoadTextsFromMemory(xml.data(), xml.size(), "Text.xml"));
}

class MenuFixture : public testing_ui::UiSceneFixture {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* base = std::getenv("HOME");
    FHome = std::filesystem::path(base != nullptr ? base : "/tmp") / "menu_test" / info->name();
    std::filesystem::remove_all(FHome);
    std::filesystem::create_directories(FHome);
    setenv("XDG_DATA_HOME", (FHome / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FHome / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (FHome / "state").c_str(), 1);
    platform::SetLogSink([this](std::string_view line) { LogLines.emplace_back(line); });
    ResetProfilesState();
    ResetOptionsState();
    ResetLevelDataModule();
    LevelsList.resize(3);
    ResetSavedLevels();
    ResetTexts();
    LoadGameTexts();
    Default_Player_Name = u"Player";
    GameOptions.SoundsOff = true;
    ResetMainMenu();
    ResetChoosePlayer();
    ResetEnterName();
    testing_ui::UiSceneFixture::SetUp();
    for (const auto& [name, w, h] : std::vector<std::tuple<std::string, int, int>>{
             {"MM_MainMenu_bg.image", 1920, 1080},
             {"night_MM_MainMenu_bg.image", 1920, 1080},
             {"MM_MainMenu_BottomPanel.image", 1920, 59},
             {"night_MM_MainMenu_BottomPanel.image", 1920, 59},
             {"MM_MainMenu_ChoosePlayer.image", 390, 240},
             {"night_MM_MainMenu_ChoosePlayer.image", 390, 240},
             {"MM_MainMenu_Button_StartGame.image", 240, 200},
             {"night_MM_MainMenu_Button_StartGame.image", 240, 200},
             {"MM_MainMenu_Button_StartGame_Lighted.image", 172, 80},
             {"cp_panel.image", 690, 460},
             {"cp_highlighted_line.image", 450, 36},
             {"MM_Options_Back_Button.image", 80, 80},
             {"cp_scroll_bar.image", 30, 150},
             {"cp_scroll_drag.image", 20, 30},
             {"cp_scroll_up.image", 24, 28},
             {"cp_scroll_down.image", 24, 28},
             {"en_Panel.image", 690, 280},
             {"button_simple_ok.image", 90, 80},
             {"font.image", 8, 8}}) {
      AddPicture(name, w, h);
    }
    FFonts = std::make_unique<TAsphyreFonts>(FImages.get(), nullptr);
    const std::string xml = MenuFontXml();
    ToonFontIndex = FFonts->InsertDescription("toon", xml.data(), xml.size(), "font.image");
    ShadowFontIndex = FFonts->InsertDescription("shadow", xml.data(), xml.size(), "font.image");
    for (int32_t i = 0; i < FFonts->Count(); ++i) FFonts->Items(i)->SetKerning(0.0f);
    FontList = FFonts.get();
    RegisterScenes();
    CreateChangeSceneFx();
    GameState = 6;
    ClearLog();
  }

  void TearDown() override {
    FontList = nullptr;
    testing_ui::UiSceneFixture::TearDown();
    FFonts.reset();
    ResetMainMenu();
    ResetChoosePlayer();
    ResetEnterName();
    ResetProfilesState();
    ResetLevelDataModule();
    ResetOptionsState();
    ResetTexts();
    platform::SetLogSink({});
  }

  // Profile files in the Profiles folder, by file name.
  [[nodiscard]] std::vector<std::string> FilesOnDisk() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ProfilesFolder(), error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Types text into the name field as the window's text events would, one code point each.
  static void Type(std::u32string_view text) {
    for (char32_t c : text) {
      platform::TPlatformEvent event;
      event.Kind = platform::TEventKind::TextInput;
      event.CodePoint = c;
      RouteEvent(event);
    }
  }
  static void PressKey(platform::TKey key) {
    platform::TPlatformEvent event;
    event.Kind = platform::TEventKind::KeyDown;
    event.Key = key;
    RouteEvent(event);
  }

  // A click on the middle of a sprite's collision rectangle.
  void ClickOn(const TSprite* sprite) {
    ASSERT_NE(sprite, nullptr);
    const TRect& r = sprite->CollideRect();
    ClickAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // A press on a sprite and the step that acts on it, then the release.
  void PressOn(const TSprite* sprite) {
    ASSERT_NE(sprite, nullptr);
    const TRect& r = sprite->CollideRect();
    FormMouseMove((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    FormMouseDown(platform::TMouseButton::Left);
    Step();
    FormMouseUp(platform::TMouseButton::Left);
  }
  // The centre of visible row `row` of the choose-player list.
  static void MoveToRow(int32_t row) {
    FormMouseMove(static_cast<int32_t>(ChoosePlayerPanelX) + 200,
                  static_cast<int32_t>(ChoosePlayerPanelY) + 105 + 30 * row + 15);
  }
  void ClickRow(int32_t row) {
    MoveToRow(row);
    FormMouseDown(platform::TMouseButton::Left);
    FormMouseUp(platform::TMouseButton::Left);
    FormClick();
    MouseClicked = false;
  }

  // The game's log file as written so far.
  [[nodiscard]] static std::string LogText() {
    std::ifstream in(LogFilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void ClearLog() {
    std::error_code error;
    std::filesystem::remove(LogFilePath(), error);
  }

  std::filesystem::path FHome;
  std::unique_ptr<TAsphyreFonts> FFonts;
  std::vector<std::string> LogLines;
};

}  // namespace orvane::testing_menu
