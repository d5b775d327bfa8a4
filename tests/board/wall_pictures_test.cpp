// The shipped wall, gate and wall-effect pictures, read back from the packed archives: every location
// names a walls picture its pack holds, with the pattern count its walls kind draws from, and the gate,
// burst and debris pictures have the frames the walls and gates animate over. The disabled screenshot
// test renders boards with walls and gates to /tmp for a look.
#include "board/walls_gates.h"
#include "board_test_support.h"
#include "engine/screen_scale.h"
#include "support/offscreen_data.h"

namespace orvane::testing {
namespace {

using testing_support::OpenBuiltArchive;

int32_t Frames(const platform::TArchive& archive, const std::string& key) {
  const int32_t i = archive.IndexOf(key);
  return i < 0 ? -1 : archive.Info(i).PatternCount;
}

TEST(WallPicturesTest, EveryLocationHasWallsOfItsKindAndTheGatesAndEffectsTheirFrames) {
  const auto locations = OpenBuiltArchive("tData_Locations.dan");
  const auto objects = OpenBuiltArchive("Objects.dan");
  const auto effects = OpenBuiltArchive("Effects.dan");
  if (!locations || !objects || !effects) GTEST_SKIP() << "the data is not built";
  for (int32_t n = 1; n <= LocationCount; ++n) {
    SCOPED_TRACE(n);
    TLocationOptions o;
    ASSERT_TRUE(LoadLocationFromArchive(LocationRecordName(n), *locations, o));
    ASSERT_FALSE(o.FWallsImage.empty()) << "walls in a level of this location would vanish";
    const auto pack = OpenBuiltArchive("Loc_" + std::to_string(n) + ".dan");
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(Frames(*pack, o.FWallsImage), o.FWallsKind == 0 ? 2 : 4) << o.FWallsImage;
  }
  const struct {
    const platform::TArchive* Archive;
    const char* Key;
    int32_t Frames;
  } pictures[] = {{&*objects, "gate_opened.image", 1},          {&*objects, "gate_closed.image", 1},
                  {&*objects, "gate_anim.image", 16},           {&*effects, "bonus_1_wall_exp_fx_1.image", 16},
                  {&*effects, "loc01_wall_1_exp1.image", 4},    {&*effects, "loc04_wall_1_exp1.image", 4},
                  {&*effects, "loc05_wall_1_exp1.image", 4},    {&*effects, "loc07_wall_1_exp1.image", 4},
                  {&*effects, "loc08_wall_1_exp1.image", 4},    {&*effects, "loc10_wall_1_exp1.image", 4},
                  {&*effects, "loc11_wall_1_exp1.image", 4},    {&*effects, "Unbound_bird_1.image", 16}};
  for (const auto& p : pictures) EXPECT_EQ(Frames(*p.Archive, p.Key), p.Frames) << p.Key;
}

// Run with --gtest_also_run_disabled_tests --gtest_filter='*WallsScreenshot*'; writes /tmp/board_walls_N.png.
TEST(WallsScreenshot, DISABLED_WallsAndGatesOnBoards) {
  const auto locations = OpenBuiltArchive("tData_Locations.dan");
  const auto objects = OpenBuiltArchive("Objects.dan");
  ASSERT_TRUE(locations && objects) << "build the data first";
  for (const int32_t n : {1, 2, 4, 5, 7, 8, 11, 12}) {
    const auto pack = OpenBuiltArchive("Loc_" + std::to_string(n) + ".dan");
    ASSERT_TRUE(pack.has_value());
    std::string error;
    testing_support::TOffscreenData data;
    ASSERT_TRUE(data.Open(1920, 1080, {&*objects, &*pack}, &error)) << error;
    BoardTest::ResetAll();
    RegisterWallsGates();
    CreateSceneEngine(data.Images.get(), data.Canvas.get());
    ScreenScale = TPoint2{1.0f, 1.0f};
    SceneEngine->SetVisible(true);
    SceneEngine->SetMoved(true);
    testing_support::ShowWholeCanvas(1920, 1080);
    ASSERT_TRUE(LoadLocationFromArchive(LocationRecordName(n), *locations, LocationOptions));
    CreateLocationObjects(LocationOptions, nullptr);
    // Birds, walls of both strengths on both halves, open and closed gates and one mid-way.
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) {
        const int32_t v = (x * 7 + y * 11) % 23;
        LevelData.Map[x][y] = v == 3 ? 32 : v == 7 ? 42 : 1;
        LevelData.Birds[x][y] = v == 3 || v == 7 ? 0 : v < 9 ? 1 + (x + 2 * y) % 6 : v < 13 ? 51 : v < 17 ? 52 : 0;
      }
    }
    LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
    BuildBoard();
    if (TGateSprite* gate = GateSpriteAt(1, 1); gate != nullptr && gate->Visible()) {
      gate->WriteImageName("gate_anim.image");
      gate->SetAnimCount(16);
      gate->WritePatternIndex(8);
    }
    for (int32_t i = 0; i < 4; ++i) SceneEngine->Move(1.0f);
    const std::string path = "/tmp/board_walls_" + std::to_string(n) + ".png";
    EXPECT_TRUE(data.SaveScene(path)) << path;
    FreeSceneEngine();
    ResetScreenScale();
    BoardTest::ResetAll();
  }
}

}  // namespace
}  // namespace orvane::testing
