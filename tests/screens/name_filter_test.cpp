// The name field of the enter-name dialog: what a typed character may be, leading blanks, and the
// width limit of a name.
#include <gtest/gtest.h>

#include "screens/menu_test_support.h"

namespace orvane {
namespace {

using testing_menu::MenuFixture;

class NameFilterTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    EnterNameScene(msg_Create);
    ASSERT_EQ(GameState, 9);
    EnterNameEdit.Text.clear();
  }
};

struct TTypedCase {
  const char* What;
  std::u32string Typed;
  std::u16string Kept;
};

TEST_F(NameFilterTest, TypedCharactersAreKeptOrRefused) {
  const TTypedCase cases[] = {
      {"Latin letters and digits", U"Kim77", u"Kim77"},
      {"accented letters of Latin-1", U"\u00C9l\u00E9onore M\u00FCller", u"\u00C9l\u00E9onore M\u00FCller"},
      {"control codes below 32", U"A\u0001\u001Fb", u"Ab"},
      {"DEL and the C1 controls", U"A\u007F\u0080\u0085\u009Fb", u"Ab"},
      {"punctuation the field refuses", U"a!b@c#d_e", u"abcde"},
      {"a letter the font cannot draw", U"a\u03A9b\u00FFc", u"abc"},
      {"beyond the 16-bit plane", U"a\U0001F600b", u"ab"},
      {"leading blanks", U"   Bo", u"Bo"},
      {"a blank inside a name", U"Ann Lee", u"Ann Lee"},
  };
  for (const TTypedCase& c : cases) {
    EnterNameEdit.Text.clear();
    Type(c.Typed);
    EXPECT_EQ(EnterNameEdit.Text, c.Kept) << c.What;
  }
}

TEST_F(NameFilterTest, BlanksOnlyBecomeAnEmptyNameThatIsRefused) {
  Type(U"    ");
  EXPECT_TRUE(EnterNameEdit.Text.empty());
  PressKey(platform::TKey::Enter);
  ASSERT_NE(GameMessageSprite, nullptr);
  EXPECT_TRUE(FilesOnDisk().empty());
  EXPECT_EQ(GameState, 9);
}

TEST_F(NameFilterTest, TypingStopsOnceTheNameIsWiderThanTheField) {
  Type(std::u32string(200, U'm'));
  const std::size_t kept = EnterNameEdit.Text.size();
  ASSERT_GT(kept, 10u);
  ASSERT_LT(kept, 200u);
  TAsphyreFont* font = FontList->Items(ShadowFontIndex);
  font->SetScale(TPoint2{0.82f, 0.82f});
  // The last character was taken while the name still fitted 210 units; the one it made too wide stays.
  EXPECT_LE(font->TextWidth(std::u16string(kept - 1, u'm')), 210.0f);
  EXPECT_GT(font->TextWidth(std::u16string(kept, u'm')), 210.0f);
  // Backspace makes room for exactly one more.
  PressKey(platform::TKey::Backspace);
  Type(U"mm");
  EXPECT_EQ(EnterNameEdit.Text.size(), kept);
}

TEST_F(NameFilterTest, DefaultNamePassesTheSameFilter) {
  EXPECT_EQ(FilterProfileName(u"  Pl\u0007ayer\u0085 \u00E91"), u"Player \u00E91");
  EnterNameScene(msg_Destroy);
  Default_Player_Name = u"\u0001New player!";
  EnterNameScene(msg_Create);
  EXPECT_EQ(EnterNameEdit.Text, u"New player");
}

}  // namespace
}  // namespace orvane
