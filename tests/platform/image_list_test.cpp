// The picture list without a canvas: lookups, refusals and pattern places.
#include "platform/image_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {

// Collects log lines for as long as it lives, then puts back the sink that was set before. Create
// it just before the calls under test, since lines logged earlier are not in it.
class LogCapture {
 public:
  // The sink holds this object's address, so the object must stay where it was built. The vector
  // is declared before FPrevious and is therefore ready before the sink can be called.
  LogCapture() : FPrevious(SetLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { SetLogSink(FPrevious); }
  std::vector<std::string> lines;

 private:
  TLogSink FPrevious;
};

class ImageListTest : public ::testing::Test {
 protected:
  TImage* Add(std::string_view name, int32_t width = 16, int32_t height = 8, int32_t patternWidth = 8,
              int32_t patternHeight = 8, int32_t count = 2) {
    // Four bytes per pixel plus four spare, so 16x8 gives 516 bytes. The spare bytes keep data()
    // non-null for an empty sheet, and negative sizes become 0 before the cast, which would
    // otherwise turn them into huge counts.
    pixels.assign(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4 + 4,
                  0);
    return list.AddImage(name, pixels.data(), width, height, patternWidth, patternHeight, count);
  }
  std::vector<uint8_t> pixels;
  TImageList list{nullptr};
};

TEST_F(ImageListTest, FindIgnoresAsciiCaseAndTheFirstAddedWins) {
  TImage* first = Add("BlackPixel.image", 16, 8, 8, 8, 2);
  TImage* second = Add("blackpixel.IMAGE", 4, 4, 4, 4, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(list.Find("blackpixel.image"), first);
  EXPECT_EQ(list.Find("BLACKPIXEL.IMAGE"), first);
  EXPECT_EQ(list.IndexOf("BlackPixel.Image"), 0);
  EXPECT_EQ(list.Item(1), second);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(first->Name(), "BlackPixel.image");
  EXPECT_EQ(first->PatternWidth(), 8);
  EXPECT_EQ(first->VisibleHeight(), 8);
  EXPECT_EQ(first->PatternCount(), 2);
  EXPECT_EQ(first->SheetWidth(), 16);
  // Case folding is ASCII only: a byte above 127 is compared as it is.
  Add("\xC3\x84pfel", 8, 8, 8, 8, 1);
  // The second bytes, 0x84 and 0xA4, differ by 0x20 just as ASCII letter cases do, so folding that
  // reached past 127 would find a match here.
  EXPECT_EQ(list.IndexOf("\xC3\xA4pfel"), -1);
}

TEST_F(ImageListTest, MissingNameReturnsNullptrAndIsLoggedOncePerName) {
  Add("present");
  LogCapture log;
  EXPECT_EQ(list.Find("absent"), nullptr);
  EXPECT_EQ(list.Find("ABSENT"), nullptr);
  EXPECT_EQ(list.Find("absent"), nullptr);
  EXPECT_EQ(list.Find("other"), nullptr);
  EXPECT_EQ(list.Find(""), nullptr);
  EXPECT_EQ(list.IndexOf("absent"), -1);
  EXPECT_EQ(list.Item(-1), nullptr);
  EXPECT_EQ(list.Item(1), nullptr);
  // Three distinct names were missed: "absent" in either case, "other" and the empty one. The
  // repeats, IndexOf and Item are expected to add no line.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[0].find("absent"), std::string::npos);
}

TEST_F(ImageListTest, AddressesStayValidWhileMorePicturesAreAdded) {
  std::vector<TImage*> added;
  for (int32_t i = 0; i < 2000; ++i) added.push_back(Add("picture" + std::to_string(i), 8, 8, 8, 8, 1));
  for (int32_t i = 0; i < 2000; ++i) {
    // Looking up by another case after all 2000 additions shows that neither the pointers nor the
    // names moved or changed as the list grew.
    ASSERT_EQ(list.Find("PICTURE" + std::to_string(i)), added[static_cast<size_t>(i)]);
    ASSERT_EQ(added[static_cast<size_t>(i)]->Name(), "picture" + std::to_string(i));
  }
}

TEST_F(ImageListTest, RefusesSizesThatDoNotFitThePixels) {
  struct Case {
    const char* what;
    int32_t width, height, patternWidth, patternHeight, count;
  };
  // A 16x8 sheet of 8x8 patterns has two cells, so a count of 3 is refused. The last sheet gets a
  // full buffer and a pattern that fits, which leaves its width as the reason.
  const Case cases[] = {
      {"empty sheet", 0, 8, 8, 8, 1},
      {"negative height", 8, -8, 8, 8, 1},
      {"zero pattern width", 16, 8, 0, 8, 1},
      {"pattern wider than the sheet", 8, 8, 16, 8, 1},
      {"pattern taller than the sheet", 8, 8, 8, 16, 1},
      {"no patterns", 16, 8, 8, 8, 0},
      {"more patterns than cells", 16, 8, 8, 8, 3},
      {"absurd sheet", 100000, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_EQ(Add("bad", c.width, c.height, c.patternWidth, c.patternHeight, c.count), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  EXPECT_EQ(list.AddImage("no pixels", nullptr, 8, 8, 8, 8, 1), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.IndexOf("bad"), -1);
}

TEST_F(ImageListTest, PatternSourceGivesTheSheetPlaceRowMajor) {
  // 3 columns, 2 rows of 10x6; the last cell is not a pattern. Leftover pixels right and below are ignored.
  TImage* image = Add("sheet", 32, 13, 10, 6, 5);
  ASSERT_NE(image, nullptr);
  // Starts as a non-null value that is never dereferenced, so the null check below proves that
  // PatternSource wrote to it.
  const Texture* texture = reinterpret_cast<const Texture*>(&pixels);
  TRect rect;
  // 32 / 10 gives 3 columns, so index 4 is column 1, row 1, with its corner at 10, 6.
  ASSERT_TRUE(image->PatternSource(4, texture, rect));
  EXPECT_EQ(texture, nullptr);  // no canvas, no textures
  EXPECT_EQ(rect, (TRect{10, 6, 20, 12}));
  ASSERT_TRUE(image->PatternSource(2, texture, rect));
  EXPECT_EQ(rect, (TRect{20, 0, 30, 6}));
  EXPECT_EQ(image->FirstTexture(), nullptr);
  LogCapture log;
  // Cell 5 exists on the sheet but lies past the count of 5. The two refusals share one log line.
  EXPECT_FALSE(image->PatternSource(5, texture, rect));
  EXPECT_FALSE(image->PatternSource(-1, texture, rect));
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace orvane::platform
