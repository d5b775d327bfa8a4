// The text file reader: the fixture fills every record, the forms' default rules, the lists, the
// loose override over the archive copy, and broken files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/image_list.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string ReadFixture(const std::string& name) {
  const char* fixtures = std::getenv("ORV_FIXTURES");
  EXPECT_NE(fixtures, nullptr);
  std::ifstream in(fs::path(fixtures ? fixtures : ".") / "text" / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LogCapture {
 public:
  LogCapture() : FPrevious(platform::SetLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { platform::SetLogSink(FPrevious); }
  std::vector<std::string> lines;

 private:
  platform::TLogSink FPrevious;
};

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTexts();
    FFolder = fs::temp_directory_path() / ("orv_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FFolder);
    fs::create_directories(FFolder / "Data");
    platform::OverrideProgramFolder(FFolder);
  }
  void TearDown() override {
    ResetTexts();
    platform::OverrideProgramFolder({});
    fs::remove_all(FFolder);
    FontList = nullptr;
    ResetScreenScale();
  }
  bool Load(std::string_view xml) { return LoadTextsFromMemory(xml.data(), xml.size(), "test"); }
  void WriteArchive(const std::string& xml) {
    platform::TArchiveWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFile("Text.xml", std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()),
                               platform::TArchiveEncoding::Lz4, &error))
        << error;
    ASSERT_TRUE(writer.Save(FFolder / "Data" / "tData_Common.dan", &error)) << error;
  }
  fs::path LoosePath() const { return FFolder / "Data" / "tData" / "Common" / "Text.xml"; }
  void WriteLoose(const std::string& xml) {
    fs::create_directories(LoosePath().parent_path());
    std::ofstream(LoosePath(), std::ios::binary) << xml;
  }
  fs::path FFolder;
};

TEST_F(TextFileTest, TheFixtureFillsEveryRecord) {
  LogCapture log;
  ASSERT_TRUE(Load(ReadFixture("Text.xml")));
  EXPECT_EQ(MissingTextKeys(), std::vector<std::string>{});
  EXPECT_EQ(log.lines, std::vector<std::string>{});
  for (const TTextKey& key : TextFileKeys()) {
    switch (key.Kind) {
      case TTextKind::String:
        EXPECT_EQ(Utf16ToUtf8(*FindTextString(key.Key)), key.Key + " text");
        break;
      case TTextKind::Lines:
        EXPECT_EQ(FindKMText(key.Key)->Text, (TKMTextArray{Utf8ToUtf16(key.Key + " line 1"), Utf8ToUtf16(key.Key + " line 2")}));
        break;
      case TTextKind::WrappedLines:
        EXPECT_EQ(FindKMText(key.Key)->Text, TKMTextArray{Utf8ToUtf16(key.Key + " wrapped text")});
        break;
      case TTextKind::Button:
        EXPECT_EQ(FindTextButton(key.Key)->Text, TKMTextArray{Utf8ToUtf16(key.Key + " caption")});
        break;
      case TTextKind::Wrapped:
        EXPECT_EQ(Utf16ToUtf8(FindWrapedText(key.Key)->Text), key.Key + " wrapped text");
        break;
      case TTextKind::Message:
        EXPECT_EQ(Utf16ToUtf8(FindTextMessage(key.Key)->Text), key.Key + " message");
        break;
    }
  }
  // A sample of each form's parameters.
  EXPECT_TRUE(result_title.Centered);
  EXPECT_EQ(result_title.Leading, 30);
  EXPECT_EQ(result_title.Scale, (TPoint2{0.8f, 0.9f}));
  EXPECT_EQ(result_title.OffSet, (TPoint{5, -6}));
  EXPECT_TRUE(Exit_button.ButtonExactSize);
  EXPECT_EQ(Exit_button.ButtonWidth, 240);
  EXPECT_EQ(Exit_button.ButtonOffSet, (TPoint{3, 4}));
  EXPECT_EQ(Exit_button.ButtonScale, (TPoint2{1.5f, 1.25f}));
  EXPECT_EQ(help_[20].Width, 600);
  EXPECT_EQ(result_task_[12].OffSet, (TPoint{10, 20}));
  EXPECT_EQ(Utf16ToUtf8(result_task11_color_[6]), "result_task11_color_6 text");
  EXPECT_EQ(msg_ays.PanelTemplate, 2);
  EXPECT_EQ(msg_ays.PanelScale, (TPoint2{1.1f, 0.9f}));
  // Wrapped into lines at load: the offset is dropped.
  EXPECT_EQ(loading_click.OffSet, (TPoint{0, 0}));
  EXPECT_EQ(loading_click.Leading, 36);

  // Hints 0, 1 and 3: the gap at 2 ends the list.
  ASSERT_EQ(LoadingHints.size(), 2u);
  EXPECT_EQ(Utf16ToUtf8(LoadingHints[1].Text[0]), "Hint 1: match three birds of one colour.");
  // One credit slot per child of the section; the back button's slot stays empty.
  ASSERT_EQ(CreditTexts.size(), 3u);
  EXPECT_TRUE(CreditTexts[0].Title.empty());
  EXPECT_EQ(Utf16ToUtf8(CreditTexts[1].Title), "Design");
  EXPECT_EQ(CreditTexts[2].Names, (TKMTextArray{u"Cy Tune", u"", u"Di Chord"}));
  // Dialogs up to the first gap; none for other levels; level 57 is never read.
  ASSERT_EQ(DialogTexts[1].size(), 2u);
  const TDialogKMText& hello = DialogTexts[1][0];
  EXPECT_EQ((std::array{hello.Character, hello.Voice, hello.Width, hello.Leading}), (std::array{2, 3, 500, 34}));
  EXPECT_FLOAT_EQ(hello.SpeakSpeed, 1.5f);
  EXPECT_EQ(hello.Direction, 1);
  EXPECT_EQ(hello.Pos, (TPoint{100, 200}));
  EXPECT_EQ(hello.Offset, (TPoint{7, 8}));
  // Missing attributes take the form's defaults; a Direction beyond a byte is refused.
  EXPECT_EQ(DialogTexts[1][1].Character, 1);
  EXPECT_FLOAT_EQ(DialogTexts[1][1].SpeakSpeed, 1.0f);
  EXPECT_TRUE(DialogTexts[2].empty());
  EXPECT_EQ(DialogTexts[56].size(), 1u);
  EXPECT_EQ(DialogTexts[56][0].Direction, 0);
  // Tutorials up to the first one without its first line.
  ASSERT_EQ(TutorialTexts.size(), 2u);
  EXPECT_EQ(TutorialTexts[0].size(), 2u);
  EXPECT_EQ(TutorialTexts[0][0].Template, 3);
  EXPECT_TRUE(TutorialTexts[0][0].Centered);
  EXPECT_EQ(TutorialTexts[0][1].Template, 0);  // no Parameters child: the fields stay as they were
  // The unknown section is skipped; the preload's entries are not read here.
  EXPECT_EQ(Utf16ToUtf8(Default_Player_Name), "Default_Player_Name text");
  EXPECT_TRUE(Application_Name.empty());
}

TEST_F(TextFileTest, EachFormKeepsItsDefaultRules) {
  ASSERT_TRUE(Load(R"(<text><mainmenu>
      <Start_button><Text><string Value="one"/></Text><Parameters Leading="5"><Scale X="2" Y="3"/></Parameters></Start_button>
    </mainmenu></text>)"));
  ASSERT_TRUE(Load(R"(<TEXT><MainMenu>
      <start_BUTTON><TEXT><String Value="capital S: no line"/></TEXT><Parameters Centered="maybe"><Scale X="junk"/></Parameters></start_BUTTON>
      <Welcome_message_1><text><string value="lower-case child"/></text></Welcome_message_1>
      <Welcome_message_1><Text><string Value="second entry: never read"/></Text></Welcome_message_1>
    </MainMenu><help><help_title text="t"><Parameters><OffSet X="4"/></Parameters></help_title></help></TEXT>)"));
  // No "string" child: the lines stay; the Parameters child is there, so its missing attributes take
  // the defaults; its Scale child's unreadable or missing coordinates take the form's 0.
  EXPECT_EQ(Start_button.Text, TKMTextArray{u"one"});
  EXPECT_EQ(Start_button.Leading, 0);
  EXPECT_FALSE(Start_button.Centered);
  EXPECT_EQ(Start_button.Scale, (TPoint2{0.0f, 0.0f}));
  EXPECT_EQ(Welcome_message_1.Text, TKMTextArray{u"lower-case child"});
  // A wrapped entry without Scale keeps (0, 0), which draws nothing: the data always gives one.
  EXPECT_EQ(help_title.Scale, (TPoint2{0.0f, 0.0f}));
  EXPECT_EQ(help_title.OffSet, (TPoint{4, 0}));
}

TEST_F(TextFileTest, TheLooseFileWinsOverTheArchiveAndReplacesOnlyWhatItHolds) {
  WriteArchive(ReadFixture("Text.xml"));
  PreloadTexts();
  EXPECT_EQ(Utf16ToUtf8(Application_Name), "Birds & Cats");  // the entity's "amp;" removed once
  EXPECT_EQ(Utf16ToUtf8(Application2_msg), "The game is already running.");
  ReloadTexts();
  EXPECT_EQ(Start_button.Text, (TKMTextArray{u"Start_button line 1", u"Start_button line 2"}));

  WriteLoose(ReadFixture("override/Text.xml"));
  ReloadTexts();
  EXPECT_EQ(Utf16ToUtf8(Default_Player_Name), "Override Player");
  EXPECT_EQ(Start_button.Text, TKMTextArray{u"Play now"});
  EXPECT_EQ(Start_button.Scale, (TPoint2{2.0f, 2.0f}));
  EXPECT_EQ(Utf16ToUtf8(Options_button.Text[0]), "Options_button caption");  // not in the override: kept
  EXPECT_EQ(LoadingHints.size(), 2u);

  fs::remove(LoosePath());
  ReloadTexts();
  EXPECT_EQ(Utf16ToUtf8(Default_Player_Name), "Default_Player_Name text");
  EXPECT_NE(TextCommonArchive(), nullptr);
}

TEST_F(TextFileTest, MissingOrBrokenFilesLeaveTheRecordsAndSaySo) {
  LogCapture log;
  PreloadTexts();
  ReloadTexts();
  EXPECT_TRUE(Application_Name.empty());
  EXPECT_TRUE(Default_Player_Name.empty());
  EXPECT_EQ(MissingTextKeys().size(), TextFileKeys().size());

  ASSERT_TRUE(Load(ReadFixture("Text.xml")));
  const size_t before = log.lines.size();
  for (const std::string& broken : {std::string("<text><words>"), std::string("<texts><words><Default_Player_Name string=\"x\"/></words></texts>"),
                                    std::string(""), std::string("\xEF\xBB\xBF")}) {
    EXPECT_FALSE(Load(broken));
    WriteLoose(broken);
    ReloadTexts();
    EXPECT_EQ(Utf16ToUtf8(Default_Player_Name), "Default_Player_Name text");
  }
  EXPECT_EQ(log.lines.size(), before + 8);
}

TEST_F(TextFileTest, WrappedIntoLinesUsesTheShadowFontAtTheEntrysScale) {
  // A font whose every letter is 10 wide and whose blank is 15: "aaa bbb" is 75 at scale 1.
  platform::TImageList images(nullptr);
  const std::vector<uint8_t> sheet(16 * 16 * 4, 0xFF);
  images.AddImage("f.image", sheet.data(), 16, 16, 16, 16, 1);
  TAsphyreFonts fonts(&images, nullptr);
  std::string xml = "<f height=\"16\">";
  for (char c = 'a'; c <= 'z'; ++c) xml += "<item ascii=\"" + std::to_string(int(c)) + "\" width=\"10\" height=\"10\"/>";
  xml += "</f>";
  fonts.InsertNull("toon");
  ASSERT_EQ(fonts.InsertDescription("shadow", xml.data(), xml.size(), "f.image"), 1);
  fonts.Items(1)->SetKerning(0.0f);
  fonts.Items(1)->SetWhitespace(15.0f);
  FontList = &fonts;
  ScreenScale = TPoint2{1.0f, 1.0f};
  ASSERT_TRUE(Load(R"(<text><loading>
      <loading_click text="aaa bbb"><Parameters Width="70" Leading="9"><Scale X="1" Y="1"/><OffSet X="3" Y="3"/></Parameters></loading_click>
      <Loading_Hints><loading_hint_0 text="aaa bbb"><Parameters Width="70"><Scale X="0.5" Y="0.5"/></Parameters></loading_hint_0></Loading_Hints>
    </loading></text>)"));
  EXPECT_EQ(loading_click.Text, (TKMTextArray{u"aaa ", u"bbb "}));
  EXPECT_EQ(loading_click.OffSet, (TPoint{0, 0}));
  ASSERT_EQ(LoadingHints.size(), 1u);
  EXPECT_EQ(LoadingHints[0].Text, TKMTextArray{u"aaa bbb"});  // at half scale it fits
  EXPECT_EQ(fonts.Items(1)->Scale(), (TPoint2{1.0f, 1.0f}));
}

}  // namespace
}  // namespace orvane
