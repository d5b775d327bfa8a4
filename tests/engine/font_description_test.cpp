// The font description reader and the game's two fonts as the build makes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/font_test_support.h"
#include "engine/colors.h"
#include "platform/archive.h"

namespace orvane {
namespace {

using font_test::LogCapture;

TEST(FontDescriptionTest, ItemsAreReadByTheirCodeAndUntrustedValuesRefused) {
  TAsphyreFont font(nullptr);
  // The mixed spelling of WIDTH, ITEM and Ascii is deliberate: element and attribute names must
  // match in any case.
  constexpr std::string_view kXml = R"(<Glyphs WIDTH="12" Height="30">
    <item ascii="65" top="1" x="2" y="3" width="4" height="5" leading="-6" trailing="7"/>
    <ITEM Ascii="300" ucode="66" width="2" height="2"/>
    <item ascii="x" ucode="67" width="3" height="3"/>
    <item ascii="68" ucode="69" width="4" height="4"/>
    <item ucode="-1" width="9" height="9"/>
    <item ucode="65536" width="9" height="9"/>
    <item ucode="65535" width="1" height="1"/>
    <item width="9" height="9"/>
    <item ascii="70" width="1" height="1"/>
    <item ascii="70" width="2" height="3" top="junk"/>
    <item ascii="71" x="5"/>
    <other ascii="72" width="1" height="1"/>
  </Glyphs>)";
  ASSERT_TRUE(font.ParseDescription(kXml.data(), kXml.size()));
  EXPECT_EQ(font.FontSize(), (TPoint2px{12, 30}));
  const TFontEntry& a = font.Entry(u'A');
  EXPECT_EQ((std::array{a.Top, a.X, a.Y, a.Width, a.Height, a.Leading, a.Trailing}),
            (std::array{1, 2, 3, 4, 5, -6, 7}));
  EXPECT_EQ(font.Entry(u'B').Width, 2);   // ascii out of range: ucode
  EXPECT_EQ(font.Entry(u'C').Width, 3);   // ascii not a number: ucode
  EXPECT_EQ(font.Entry(u'D').Width, 4);   // ascii wins over ucode
  // Code 69 appeared only as the ucode of the item stored under ascii 68, so one item must not
  // fill two entries.
  EXPECT_FALSE(font.HasGlyph(u'E'));
  EXPECT_TRUE(font.HasGlyph(char16_t{0xFFFF}));
  EXPECT_EQ(font.Entry(u'F').Width, 2);   // a later item replaces the earlier one
  EXPECT_EQ(font.Entry(u'F').Top, 0);     // not a number: 0
  EXPECT_EQ(font.Entry(u'G').X, 5);
  EXPECT_FALSE(font.HasGlyph(u'G'));      // no size: absent
  EXPECT_FALSE(font.HasGlyph(u'H'));      // not an item
  // Negative codes and codes past 65535 touched nothing.
  int32_t glyphs = 0;
  for (int32_t code = 0; code < TAsphyreFont::kGlyphCount; ++code) glyphs += font.HasGlyph(static_cast<char16_t>(code));
  // The six are A, B, C, D, F and 65535. G was written to but has no size, so it does not count.
  EXPECT_EQ(glyphs, 6);
}

TEST(FontDescriptionTest, AnUnreadableDocumentKeepsTheGlyphs) {
  LogCapture log;
  TAsphyreFont font(nullptr);
  constexpr std::string_view kGood = R"(<f height="8"><item ascii="65" width="1" height="1"/></f>)";
  ASSERT_TRUE(font.ParseDescription(kGood.data(), kGood.size()));
  // One document breaks off inside a tag and the other is empty. Both must fail before the glyph
  // table is touched, so 'A' from the good document survives each attempt.
  for (const std::string_view bad : {std::string_view("<f height=\"8\"><item"), std::string_view("")}) {
    EXPECT_FALSE(font.ParseDescription(bad.data(), bad.size()));
    EXPECT_TRUE(font.HasGlyph(u'A'));
  }
  // One report for each refused document.
  EXPECT_EQ(log.lines.size(), 2u);
  constexpr std::string_view kNoHeight = R"(<f><item ascii="65" width="1" height="1"/></f>)";
  ASSERT_TRUE(font.ParseDescription(kNoHeight.data(), kNoHeight.size()));
  // A missing height is no parse error: the document is accepted and the size reads as 0, so code
  // that divides by the cell height has to cope with that.
  EXPECT_EQ(font.FontSize(), (TPoint2px{0, 0}));
}

TEST(FontDescriptionTest, LinksNameAnArchiveAndARecord) {
  std::string archive;
  std::string key;
  // The bar separates archive from record, and the blanks around it belong to neither part.
  ASSERT_TRUE(SplitResourceLink("Data\\Fonts.dan | WhizBangPow_Toon_32_1.xml", archive, key));
  EXPECT_EQ(archive, "Data\\Fonts.dan");
  EXPECT_EQ(key, "WhizBangPow_Toon_32_1.xml");
  // Without a bar there is no record to name, and in the next case the archive part is blank; both
  // are refused.
  EXPECT_FALSE(SplitResourceLink("Data\\Fonts.dan", archive, key));
  EXPECT_FALSE(SplitResourceLink(" | x.xml", archive, key));

  platform::TImageList images(nullptr);
  const std::vector<uint8_t> sheet = font_test::WhiteSheet(4, 4);
  images.AddImage("f.image", sheet.data(), 4, 4, 4, 4, 1);
  TAsphyreFonts fonts(&images, nullptr);
  std::string asked;
  // The reader stands in for archive access. It fills the buffer for any record but returns true
  // only for f.xml, so the g.xml case below shows that the return value decides and not the
  // presence of bytes.
  fonts.SetRecordReader([&](std::string_view file, std::string_view record, std::vector<uint8_t>& out) {
    asked = std::string(file) + "/" + std::string(record);
    constexpr std::string_view kXml = R"(<f height="4"><item ascii="65" width="1" height="1"/></f>)";
    out.assign(kXml.begin(), kXml.end());
    return record == "f.xml";
  });
  LogCapture log;
  // The picture was added as "f.image"; asking for "F.IMAGE" must still find it.
  const int32_t index = fonts.Insert("Data\\Fonts.dan | f.xml", "F.IMAGE");
  ASSERT_EQ(index, 0);
  EXPECT_EQ(asked, "Data\\Fonts.dan/f.xml");
  EXPECT_EQ(fonts.Items(0)->Name(), "f");
  EXPECT_EQ(fonts.Items(0)->ImageIndex(), 0);
  EXPECT_TRUE(fonts.Items(0)->HasGlyph(u'A'));
  // A failed insert returns -1 and adds no entry, so the indices already handed out stay valid.
  EXPECT_EQ(fonts.Insert("Data\\Fonts.dan | g.xml", "f.image"), -1);
  EXPECT_EQ(fonts.Count(), 1);
}

TEST(GameFontsLoadTest, AnArchiveWithoutFontsLeavesTwoNullFontsInTheirSlots) {
  LogCapture log;
  platform::TImageList images(nullptr);
  TAsphyreFonts fonts(&images, nullptr);
  // The result counts the fonts that really loaded, while the list still gets both entries.
  // Callers can therefore index the list with the two globals even when the data is absent, and
  // text measured with a null font is simply 0 wide.
  EXPECT_EQ(LoadGameFonts(fonts, platform::TArchive()), 0);
  EXPECT_EQ(fonts.Count(), 2);
  EXPECT_EQ(ToonFontIndex, 0);
  EXPECT_EQ(ShadowFontIndex, 1);
  EXPECT_EQ(fonts.Items(ShadowFontIndex)->Name(), kShadowFontName);
  EXPECT_FLOAT_EQ(fonts.Items(ShadowFontIndex)->TextWidth(u"Hello"), 0.0f);
  EXPECT_EQ(log.lines.size(), 2u);
  // The index globals outlive this local list, so they are put back before another test can read
  // them.
  ResetFontGlobals();
}

// The fonts the build renders into Data/Fonts.dan.
class GameFontsTest : public ::testing::Test {
 protected:
  // A fatal assertion here makes the test body be skipped, so the tests may use the canvas, images
  // and fonts without checking them again. The image list is built on the canvas and the font list
  // on both, which fixes the order of creation.
  void SetUp() override {
    const char* dir = std::getenv("ORV_DATA_DIR");
    ASSERT_NE(dir, nullptr);
    std::string error;
    std::optional<platform::TArchive> archive = platform::TArchive::Open(std::filesystem::path(dir) / "Fonts.dan", &error);
    ASSERT_TRUE(archive.has_value()) << error;
    FCanvas = platform::Canvas::Offscreen(960, 540, &error);
    ASSERT_NE(FCanvas, nullptr) << error;
    FImages = std::make_unique<platform::TImageList>(FCanvas.get());
    FFonts = std::make_unique<TAsphyreFonts>(FImages.get(), FCanvas.get());
    ASSERT_EQ(LoadGameFonts(*FFonts, *archive), 2);
  }
  // Destroys in reverse order of creation, since the fonts were given raw pointers to the images
  // and canvas. The font and scale globals are reset because they would carry over into the next
  // test.
  void TearDown() override {
    FFonts.reset();
    FImages.reset();
    FCanvas.reset();
    ResetFontGlobals();
    ResetScreenScale();
  }
  // Declared in order of dependence, so implicit destruction would also release the fonts first
  // and the canvas last.
  std::unique_ptr<platform::Canvas> FCanvas;
  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TAsphyreFonts> FFonts;
};

TEST_F(GameFontsTest, EveryTypableCharacterHasAGlyphInsideItsCell) {
  for (const int32_t index : {ToonFontIndex, ShadowFontIndex}) {
    const TAsphyreFont* font = FFonts->Items(index);
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->Kerning(), 0.0f);
    EXPECT_FLOAT_EQ(font->Whitespace(), 15.0f);
    const int32_t cell = font->FontSize().y;
    EXPECT_GE(cell, 1);
    EXPECT_LE(cell, 40);
    // Word wrap relies on the blank advancing by the whitespace width.
    EXPECT_FALSE(font->HasGlyph(u' '));
    EXPECT_FALSE(font->HasGlyph(char16_t{160}));
    std::u16string missing;
    // Codes 127 to 160 are left out: they are control characters and the no-break space, which was
    // checked above to have no glyph.
    for (char16_t c = 33; c <= 255; ++c)
      if ((c <= 126 || c >= 161) && !font->HasGlyph(c)) missing.push_back(c);
    // Ranging over a string literal also visits its terminating zero, hence the test for c != 0 in
    // the loop.
    for (const char16_t c : u"\u2018\u2019\u201C\u201D\u2013\u2014\u2026")
      if (c != 0 && !font->HasGlyph(c)) missing.push_back(c);
    // Comparing the collected text with an empty one makes a failure print exactly the characters
    // that are missing.
    EXPECT_EQ(Utf16ToUtf8(missing), "") << font->Name();
    for (int32_t code = 0; code < TAsphyreFont::kGlyphCount; ++code) {
      const TFontEntry& e = font->Entry(static_cast<char16_t>(code));
      if (!e.Exists()) continue;
      // Top counts down from the top of the cell. With a cell of 40, a glyph with Top 30 and
      // Height 12 would end at 42 and fail.
      ASSERT_GE(e.Top, 0) << code;
      ASSERT_LE(e.Top + e.Height, cell) << code;
    }
  }
}

TEST_F(GameFontsTest, BothFontsDrawASampleParagraph) {
  ScreenScale = TPoint2{1.0f, 1.0f};
  const std::u16string sample =
      u"The birds are restless today \u2013 match three of a kind to set them free! \u201CQuick,\u201D said the "
      u"old owl, \u201Cbefore the cats wake up\u2026\u201D Zo\u00eb, J\u00fcrgen and Fran\u00e7oise scored 1,250 points.";
  FCanvas->Clear(0xFF3A6EA5u);
  for (const int32_t index : {ToonFontIndex, ShadowFontIndex}) {
    TAsphyreFont* font = FFonts->Items(index);
    font->SetScale(TPoint2{1.0f, 1.0f});
    // Wrapping at 880 from a left edge of 30 aims to end lines by 910, inside the 960-pixel
    // canvas.
    const TKMTextArray lines = font->GetWordWrapedTextFromString(sample, 880);
    EXPECT_GE(lines.size(), 2u);
    // Each font gets its own half of the 540-pixel height, starting 16 pixels below its upper
    // edge: 16 and 270 + 16 = 286. The count below splits at 270, so a paragraph must not run into
    // the other half.
    const float top = index == ToonFontIndex ? 16.0f : 286.0f;
    font->TextOut(TPoint2{30, top}, lines, 44, TColor2{0xFFFFF4A0u, 0xFFFF9A20u}, 1.0f);
    font->SetScale(TPoint2{0.6f, 0.6f});
    // Placed 8 pixels below the paragraph, whose lines step by 44: after two lines in the upper
    // half that is 16 + 88 + 8 = 112.
    font->TextOut(TPoint2{30, top + 44.0f * static_cast<float>(lines.size()) + 8}, u"Small: the quick brown fox.",
                  TColor2{0xFFFFFFFFu, 0xFFFFFFFFu}, 1.0f);
  }
  // Something was drawn in the glyph colours over the background in both halves.
  const std::vector<uint32_t> pixels = FCanvas->ReadPixels(TRect{0, 0, 960, 540});
  // The background's red is 0x3A, or 58, while every text colour has red 255. A red above 200
  // therefore means glyph coverage, and plain background can never count.
  int32_t toonLit = 0;
  int32_t shadowLit = 0;
  for (int32_t y = 0; y < 540; ++y)
    for (int32_t x = 0; x < 960; ++x)
      if (ColorRed(pixels[static_cast<size_t>(y) * 960 + x]) > 200) (y < 270 ? toonLit : shadowLit)++;
  EXPECT_GT(toonLit, 2000);
  EXPECT_GT(shadowLit, 2000);
  // ORV_FONT_SCREENSHOT=/tmp/fonts.png keeps the picture for a look by eye.
  if (const char* shot = std::getenv("ORV_FONT_SCREENSHOT")) {
    // A failed save fails the test, but only when the variable is set.
    EXPECT_TRUE(FCanvas->SavePNG(shot));
  }
}

}  // namespace
}  // namespace orvane
