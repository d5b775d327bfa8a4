// The shipped locations, read back from the packed archives with the game's own reader: every value in
// range, every picture they name present in the location's pack, enough centres for every pattern. The
// disabled screenshot test renders a built board over some of them to /tmp for a look.
#include "board/walkers.h"
#include "board_test_support.h"
#include "engine/screen_scale.h"
#include "support/offscreen_data.h"

namespace orvane::testing {
namespace {

using testing_support::OpenBuiltArchive;

TEST(LocationDataTest, EveryShippedLocationReadsCleanlyAndFindsItsPictures) {
  const auto locations = OpenBuiltArchive("tData_Locations.dan");
  if (!locations) GTEST_SKIP() << "the data is not built";
  for (int32_t n = 1; n <= LocationCount; ++n) {
    SCOPED_TRACE(n);
    TLocationOptions o;
    TLocationProblems problems;
    ASSERT_TRUE(LoadLocationFromArchive(LocationRecordName(n), *locations, o, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(o.FMapSize, (TCoord2{16, 16}));
    const int32_t patterns = o.FMapElementsAnimCount + 4;
    EXPECT_GE(static_cast<int32_t>(o.FMapCentres.size()), patterns);
    for (const TPoint2 centre : o.FMapCentres) {
      // The walker starts at its cell's corner less 10 and birds sit at the centre less 65.
      EXPECT_FLOAT_EQ(centre.x * o.FMapElementsScale.x, 55.0f);
      EXPECT_FLOAT_EQ(centre.y * o.FMapElementsScale.y, 55.0f);
    }
    const auto pack = OpenBuiltArchive("Loc_" + std::to_string(n) + ".dan");
    ASSERT_TRUE(pack.has_value());
    const int32_t cells = pack->IndexOf(o.FMapImage);
    ASSERT_GE(cells, 0) << o.FMapImage;
    EXPECT_EQ(pack->Info(cells).PatternCount, patterns);
    for (const TLocationObject_Sprite& s : o.FLocObjects_Sprite) EXPECT_GE(pack->IndexOf(s.ImageName), 0) << s.ImageName;
    for (const TLocationObject_BlinkedSprite& s : o.FLocObjects_BlinkedSprite) {
      EXPECT_GE(pack->IndexOf(s.ImageName), 0) << s.ImageName;
    }
    for (const TLocationObject_TextureOffset& s : o.FLocObjects_TextureOffset) {
      EXPECT_GE(pack->IndexOf(s.ImageName), 0) << s.ImageName;
    }
    if (o.FKind == lockind_Train) {
      // The board and objects 1 and 2 ride on object 0, which must stand at the origin.
      ASSERT_GE(o.FLocObjects_Sprite.size(), 3u);
      EXPECT_EQ(o.FLocObjects_Sprite[0].X, 0);
      EXPECT_EQ(o.FLocObjects_Sprite[0].Y, 0);
    }
  }
}

// Run with --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'; writes /tmp/board_location_N.png.
TEST(LocationDataTest, DISABLED_ScreenshotOfBuiltBoards) {
  const auto locations = OpenBuiltArchive("tData_Locations.dan");
  const auto objects = OpenBuiltArchive("Objects.dan");
  ASSERT_TRUE(locations && objects) << "build the data first";
  for (const int32_t n : {1, 3, 6, 7, 8, 9, 12}) {
    const auto pack = OpenBuiltArchive("Loc_" + std::to_string(n) + ".dan");
    ASSERT_TRUE(pack.has_value());
    std::string error;
    testing_support::TOffscreenData data;
    ASSERT_TRUE(data.Open(1920, 1080, {&*objects, &*pack}, &error)) << error;
    BoardTest::ResetAll();
    CreateSceneEngine(data.Images.get(), data.Canvas.get());
    ScreenScale = TPoint2{1.0f, 1.0f};
    SceneEngine->SetVisible(true);
    SceneEngine->SetMoved(true);
    testing_support::ShowWholeCanvas(1920, 1080);
    ASSERT_TRUE(LoadLocationFromArchive(LocationRecordName(n), *locations, LocationOptions));
    CreateLocationObjects(LocationOptions, nullptr);
    // A full board with every bird, a few holes, arrows, bound birds and crows.
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) {
        const int32_t v = (x * 7 + y * 11) % 23;
        LevelData.Map[x][y] = (x == 8 && y == 8) || (x == 9 && y == 8) ? 0 : (v == 5 ? 21 + (x + y) % 4 : 1);
        LevelData.Birds[x][y] = v < 12 ? 1 + (x + 2 * y) % 6 : v < 14 ? 9 : v < 16 ? 11 + (x + y) % 6 : 0;
      }
    }
    LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
    BuildBoard();
    // An egg half open, a walker under way and a bird flying off.
    StartEggHatch(BirdSprites[4][4]);
    BirdSprites[4][4]->SetVisible(false);
    BirdSprites[4][4]->FEggSprite->FWhacked_Delay = 2;
    BirdSprites[4][4]->FEggSprite->FBroken_Delay = 2;
    StartBirdMove({{2, 12}, {2, 13}, {3, 13}, {4, 13}}, 1);
    LaunchKilledBird(3, 12, 3, kbak_Match, TPoint2{1700, -200}, 5000, 12 * 62.0f, 3 * 58.0f);
    for (int32_t i = 0; i < 12; ++i) SceneEngine->Move(1.0f);
    const std::string path = "/tmp/board_location_" + std::to_string(n) + ".png";
    EXPECT_TRUE(data.SaveScene(path)) << path;
    FreeSceneEngine();
    ResetScreenScale();
    BoardTest::ResetAll();
  }
}

}  // namespace
}  // namespace orvane::testing
