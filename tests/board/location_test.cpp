/*
 * Feeds location XML, from fixtures or inline strings, through the loader and checks the
 * TLocationOptions that comes out, then turns such options into live background objects and checks
 * how they move, blink and are freed. The loading tests work on a local options value, while the
 * object tests go through the global LocationOptions and the LocationObjects family of lists. In
 * the object tests the order counts: options are filled first, CreateLocationObjects builds
 * sprites from them, and Tick then advances the scene. Refused or repaired input shows up both in
 * the return value and in the list of problems.
 */
#include <cmath>

#include "board_test_support.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"

namespace orvane::testing {
namespace {

using LocationTest = BoardTest;

// The path given to the loader is only a label, since the bytes come from the fixture. The
// directory is dropped from it, so "Data/location_3.xml" is kept as "location_3.xml".
TEST_F(LocationTest, ReadsEverySettingAndObjectClass) {
  TLocationOptions o;
  TLocationProblems problems;
  ASSERT_TRUE(LoadLocationFromMemory("Data/location_3.xml", ReadBytes(BoardFixture("location_full.xml")), o, &problems));
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(o.FLocationFileName, "location_3.xml");
  EXPECT_EQ(o.FKind, lockind_Water_1);
  EXPECT_EQ(o.FBirdsMoveFx, "trail_lake");
  EXPECT_EQ(o.FWallsKind, 1);
  EXPECT_EQ(o.FWallsImage, "walls_lake.image");
  EXPECT_EQ(o.FMapImage, "cells_lake.image");
  EXPECT_EQ(o.FMapSize, (TCoord2{16, 16}));
  EXPECT_EQ(o.FMapPosition, (TCoord2{378, -196}));
  EXPECT_EQ(o.FMapElementsAnimCount, 8);
  EXPECT_FALSE(o.FMapElementsChessOrder);
  EXPECT_EQ(o.FMapElementsSize, (TCoord2{62, 58}));
  EXPECT_EQ(o.FMapElementsScale, (TPoint2{1.0f, 0.5f}));
  EXPECT_EQ(o.FMapElementsOffset, (TCoord2{2, -1}));
  EXPECT_EQ(o.FMapElementCollideSize, (TCoord2{28, 26}));
  EXPECT_EQ(o.FMapTag, (TPoint2{0.25f, 7.5f}));
  EXPECT_EQ(o.FShowPath_Offset, (TCoord2{3, 4}));
  // "point" is matched exactly: "Point" is not a centre.
  ASSERT_EQ(o.FMapCentres.size(), 2u);
  // Centres keep the file's own unscaled units. With the Y scale of 0.5 read above, 110 comes to
  // 55 once scaled.
  EXPECT_EQ(o.FMapCentres[1], (TPoint2{55.5f, 110.0f}));

  // Object names are exact too: "Sprite" is skipped.
  ASSERT_EQ(o.FLocObjects_Sprite.size(), 1u);
  EXPECT_EQ(o.FLocObjects_Sprite[0].Z, -100);
  // The size checks use ASSERT because the lines after them index into the list, and an empty one
  // must end the test before that.
  ASSERT_EQ(o.FLocObjects_BlinkedSprite.size(), 1u);
  const TLocationObject_BlinkedSprite& lamp = o.FLocObjects_BlinkedSprite[0];
  EXPECT_EQ(lamp.ImageName, "lamp.image");
  EXPECT_EQ(lamp.Fx, beAdd);
  EXPECT_EQ(lamp.AnimPlayMode, pmPingPong);
  EXPECT_FLOAT_EQ(lamp.AnimSpeed, 0.1f);
  EXPECT_EQ(lamp.BlinkOptions.Interval_min, 20);
  EXPECT_EQ(lamp.BlinkOptions.Interval_max, 40);
  EXPECT_FLOAT_EQ(lamp.BlinkOptions.Speed, 0.05f);
  EXPECT_EQ(lamp.BlinkOptions.Count, 2);
  EXPECT_EQ(lamp.BlinkOptions.AlphaMin, 40);
  ASSERT_EQ(o.FLocObjects_TextureOffset.size(), 1u);
  EXPECT_EQ(o.FLocObjects_TextureOffset[0].RenderSize, (TPoint{1920, 300}));
  EXPECT_FLOAT_EQ(o.FLocObjects_TextureOffset[0].Speed.x, 0.001f);
  ASSERT_EQ(o.FLocObjects_TransformSprite.size(), 1u);
  const TTransformInfoClass& wobble = o.FLocObjects_TransformSprite[0].TransformInfo;
  EXPECT_TRUE(wobble[0].EnabledX);
  EXPECT_FALSE(wobble[0].EnabledY);
  EXPECT_DOUBLE_EQ(wobble[0].RadiusX, 4.0);
  EXPECT_DOUBLE_EQ(wobble[0].Speed, 1.5);
  EXPECT_TRUE(wobble[1].EnabledX);
  EXPECT_FALSE(wobble[3].EnabledX);
  ASSERT_EQ(o.FLocObjects_Particles.size(), 1u);
  EXPECT_EQ(o.FLocObjects_Particles[0].System, "leaves.xml");
  EXPECT_EQ(o.FLocObjects_Particles[0].Texture, "leaf.image");
  EXPECT_FLOAT_EQ(o.FLocObjects_Particles[0].Scale, 1.5f);
  EXPECT_FLOAT_EQ(o.FLocObjects_Particles[0].EmisionMultiply, 0.5f);
}

TEST_F(LocationTest, MissingElementsKeepTheClearedValuesPresentOnesReadZero) {
  struct TCase {
    const char* settings;
    int32_t patterns;
    bool chess;
  };
  // Three situations differ here. An absent element keeps the cleared value (1 pattern, chess
  // order on), an element without a Value reads as 0 or false, and a Value is parsed, with "YES"
  // accepted in capitals. So an empty MapElementsAnimCount gives 0, not the default 1.
  const TCase cases[] = {
      {"", 1, true},
      {"<MapElementsAnimCount/>", 0, true},
      {"<MapElementsAnimCount Value=\"4\"/><MapElementsChessOrder Value=\"no\"/>", 4, false},
      {"<MapElementsChessOrder/>", 1, false},
      {"<MapElementsChessOrder Value=\"YES\"/>", 1, true},
  };
  for (const TCase& c : cases) {
    TLocationOptions o;
    const std::string xml = std::string("<location><settings>") + c.settings + "</settings></location>";
    ASSERT_TRUE(LoadLocationFromMemory("location_1.xml", Bytes(xml), o)) << c.settings;
    EXPECT_EQ(o.FMapElementsAnimCount, c.patterns) << c.settings;
    EXPECT_EQ(o.FMapElementsChessOrder, c.chess) << c.settings;
    EXPECT_EQ(o.FMapElementsScale, (TPoint2{1.0f, 1.0f}));
  }
}

// The same options value is loaded twice, so whatever the second document leaves out must have
// been cleared first. The second document also shows that a capitalised root is accepted and that
// an objects element is enough without settings.
TEST_F(LocationTest, ALocationWithoutWallsForgetsThePreviousWalls) {
  TLocationOptions o;
  ASSERT_TRUE(LoadLocationFromMemory("location_1.xml", ReadBytes(BoardFixture("location_full.xml")), o));
  ASSERT_FALSE(o.FWallsImage.empty());
  ASSERT_TRUE(LoadLocationFromMemory("location_2.xml", Bytes("<Location><objects/></Location>"), o));
  EXPECT_TRUE(o.FWallsImage.empty());
  EXPECT_TRUE(o.FLocObjects_Sprite.empty());
}

TEST_F(LocationTest, OutOfRangeValuesAreClampedOrRefusedWithALine) {
  TLocationOptions o;
  TLocationProblems problems;
  std::vector<std::string> logged;
  // The sink lambda captures nothing, so it can reach the local vector only through a variable
  // with static storage.
  static std::vector<std::string>* sink = nullptr;
  sink = &logged;
  const platform::TLogSink previous =
      platform::SetLogSink([](std::string_view line) { sink->emplace_back(line); });
  ASSERT_TRUE(
      LoadLocationFromMemory("location_5.xml", ReadBytes(BoardFixture("location_out_of_range.xml")), o, &problems));
  // The old sink goes back before the pointer is cleared; in the other order a line logged in
  // between would be written through null.
  platform::SetLogSink(previous);
  sink = nullptr;

  EXPECT_EQ(o.FKind, lockind_Default);
  // Both axes appear in the list of repaired values below, so 16 and 1 are what the loader put in
  // place of the file's numbers.
  EXPECT_EQ(o.FMapSize, (TCoord2{16, 1}));
  EXPECT_EQ(o.FMapPosition.x, LocationCoordLimit);
  EXPECT_EQ(o.FMapElementsAnimCount, 0);
  EXPECT_FLOAT_EQ(o.FMapElementsScale.x, LocationScaleLimit);
  ASSERT_EQ(o.FLocObjects_Sprite.size(), 1u);
  EXPECT_EQ(o.FLocObjects_Sprite[0].Alpha, 255);
  EXPECT_EQ(o.FLocObjects_Sprite[0].Fx, beNormal);
  EXPECT_EQ(o.FLocObjects_Sprite[0].AnimPlayMode, pmForward);
  ASSERT_EQ(o.FLocObjects_BlinkedSprite.size(), 1u);
  const TBlinkedOptions& blink = o.FLocObjects_BlinkedSprite[0].BlinkOptions;
  EXPECT_EQ(blink.Interval_min, 0);
  EXPECT_GT(blink.Speed, 0.0f);  // a blink that never advances would stick at its dimmed alpha
  EXPECT_EQ(blink.AlphaMin, 255);

  // One line per repaired value, each naming the file and the attribute, and each one logged.
  const char* expected[] = {"options@Kind",  "MapSize@X",   "MapSize@Y",    "MapPosition@X",
                            "MapElementsAnimCount@Value", "MapElementsScale@X", "sprite@Alpha", "sprite@Fx",
                            "sprite@AnimPlayMode", "blinkedsprite@Blink_Interval_min", "blinkedsprite@Blink_Speed",
                            "blinkedsprite@Blink_AlphaMin"};
  // The count is asserted first so that expected[i] stays in bounds. Entries are then matched by
  // index, which fixes the order of reports too: settings come before objects, and each follows
  // the sequence in the table.
  ASSERT_EQ(problems.size(), std::size(expected));
  for (size_t i = 0; i < problems.size(); ++i) {
    EXPECT_NE(problems[i].find("location_5.xml: "), std::string::npos) << problems[i];
    EXPECT_NE(problems[i].find(expected[i]), std::string::npos) << problems[i];
  }
  // The sink receives the same lines as the caller's list, word for word and in the same order.
  EXPECT_EQ(logged, problems);
}

TEST_F(LocationTest, BadDocumentsGiveClearedOptions) {
  TLocationOptions o;
  o.FMapImage = "left over";
  TLocationProblems problems;
  // Even a refused document wipes the options, so the name left over from before must be gone
  // afterwards.
  EXPECT_FALSE(LoadLocationFromMemory("location_1.xml", Bytes("<level><settings/></level>"), o, &problems));
  EXPECT_TRUE(o.FMapImage.empty());
  EXPECT_FALSE(LoadLocationFromMemory("location_1.xml", Bytes("<location"), o, &problems));
  EXPECT_FALSE(LoadLocationFromMemory("location_1.xml", Bytes("<location><other/></location>"), o, &problems));
  // Three refused loads share this list and it holds two lines here, so its length can't be read
  // as the number of refusals.
  EXPECT_EQ(problems.size(), 2u);

  // Through an archive: a missing record is one line as well.
  platform::TArchiveWriter writer;
  const std::vector<uint8_t> xml = ReadBytes(BoardFixture("location_full.xml"));
  ASSERT_TRUE(writer.AddFile("location_3.xml", xml, platform::TArchiveEncoding::Stored, nullptr));
  std::optional<platform::TArchive> archive = platform::TArchive::OpenMemory(writer.Bytes(), "tData_Locations.dan", nullptr);
  ASSERT_TRUE(archive.has_value());
  // The record was stored with a lower-case name, so finding it this way shows that the lookup
  // ignores case.
  EXPECT_TRUE(LoadLocationFromArchive("LOCATION_3.xml", *archive, o));
  EXPECT_EQ(o.FKind, lockind_Water_1);
  // Emptied so that the count below covers the missing record alone.
  problems.clear();
  EXPECT_FALSE(LoadLocationFromArchive("location_4.xml", *archive, o, &problems));
  EXPECT_EQ(problems.size(), 1u);
}

// Zero means that the name holds no usable number. Directory and letter case don't matter, but the
// prefix, the digits and the range do: 12 is accepted, 13 is not.
TEST_F(LocationTest, LocationNumbersComeFromRecordNames) {
  EXPECT_EQ(LocationRecordName(7), "location_7.xml");
  EXPECT_EQ(LocationNumberOf("location_12.xml"), 12);
  EXPECT_EQ(LocationNumberOf("Data\\Location_3.XML"), 3);
  EXPECT_EQ(LocationNumberOf("location_13.xml"), 0);
  EXPECT_EQ(LocationNumberOf("location_.xml"), 0);
  EXPECT_EQ(LocationNumberOf("level_3.xml"), 0);
}

TEST_F(LocationTest, BackgroundObjectsAreCreatedAndFreed) {
  const std::vector<uint8_t> bytes = ReadBytes(BoardFixture("location_full.xml"));
  UseLocation(std::string(bytes.begin(), bytes.end()));
  CreateLocationObjects(LocationOptions, nullptr);
  ASSERT_EQ(LocationObjects.size(), 1u);
  ASSERT_EQ(LocationBlinkedObjects.size(), 1u);
  ASSERT_EQ(LocationTexOffsetObjects.size(), 1u);
  ASSERT_EQ(LocationTransformObjects.size(), 1u);
  ASSERT_EQ(LocationParticleObjects.size(), 1u);
  EXPECT_EQ(LocationObjects[0]->Z(), -100);
  EXPECT_TRUE(LocationObjects[0]->Visible());
  const TLocationBlinkedObject* lamp = LocationBlinkedObjects[0];
  EXPECT_EQ(lamp->FStartAlpha, 200);
  EXPECT_TRUE(lamp->DoAnimate());
  // The wait is Random(max) + min. With 20 and 40 from the fixture the draw is 0 to 39, which
  // gives 20 to 59.
  EXPECT_GE(lamp->FInterval, 20);
  EXPECT_LT(lamp->FInterval, 60);
  EXPECT_EQ(LocationTransformObjects[0]->DrawMode(), 3);
  EXPECT_TRUE(LocationTransformObjects[0]->FTransformInfo[0].EnabledX);
  // The effect is unknown to the manager: the object exists and has no system.
  EXPECT_EQ(LocationParticleObjects[0]->FFx, nullptr);
  Tick(3);

  // The pointers are copied out because FreeLocation empties the lists. The dead flag is read with
  // no Tick in between, so this relies on the objects being marked dead but still allocated.
  std::vector<const TSprite*> objects{LocationObjects[0], LocationBlinkedObjects[0], LocationParticleObjects[0]};
  FreeLocation();
  for (const TSprite* object : objects) EXPECT_TRUE(object->isDead());
  EXPECT_TRUE(LocationObjects.empty());
  EXPECT_TRUE(LocationParticleObjects.empty());
}

TEST_F(LocationTest, BlinkDipsToTheMinimumAndComesBack) {
  // Made directly instead of through CreateLocationObjects, so the test has to supply the start
  // alpha, the blink options and the first interval itself.
  TLocationBlinkedObject* lamp = CreateSprite<TLocationBlinkedObject>(SceneEngine);
  lamp->SetMoved(true);
  lamp->FStartAlpha = 200;
  lamp->WriteAlpha(200);
  lamp->FBlinkOptions = TBlinkedOptions{2, 1, 0.25f, 2, 40};
  lamp->FInterval = 1;
  SetRandomSource([](int32_t) { return 0; });
  // 0.1 a tick to reach the interval of 1: ten ticks (float steps may need one more).
  int32_t ticks = 0;
  // The limit of 20 makes a lamp that never starts blinking fail the checks below instead of
  // looping forever.
  while (!lamp->FBlinkedEffect && ticks < 20) {
    Tick(1);
    ++ticks;
  }
  EXPECT_GE(ticks, 10);
  EXPECT_LE(ticks, 11);
  // Each step adds a quarter of the span from 40 to 200, which is 40. The first tick of a dip
  // already shows 40 + 40 = 80, so the minimum itself is never seen, and four ticks lead back to
  // 200. The count of 2 gives the sequence twice.
  const int32_t dip[] = {80, 120, 160, 200, 80, 120, 160, 200};
  for (const int32_t alpha : dip) {
    Tick(1);
    EXPECT_EQ(lamp->Alpha(), alpha);
  }
  EXPECT_FALSE(lamp->FBlinkedEffect);
  EXPECT_EQ(lamp->FBlinkIndex, 1);
  EXPECT_EQ(lamp->FInterval, 2);  // Random(max) + min with the draw 0
}

TEST_F(LocationTest, TrainWagonRocksAndCarriesItsRidersAndTheBoard) {
  UseLocation(DefaultLocationXml(lockind_Train));
  // Replaces the sprites after UseLocation has filled the options and before the objects are
  // created from them. Position in the list matters: object 0 is the wagon and the next two ride
  // on it.
  LocationOptions.FLocObjects_Sprite = {
      TLocationObject_Sprite{"wagon.image", 0, 0, -10, 1, 1, 255, beNormal, 1, 0, pmForward},
      TLocationObject_Sprite{"crate.image", 30, -40, -9, 1, 1, 255, beNormal, 1, 0, pmForward},
      TLocationObject_Sprite{"cloud.image", 500, 70, -20, 1, 1, 255, beNormal, 1, 0, pmForward},
  };
  LocationOptions.FLocObjects_Sprite.resize(4);
  // An exact copy of object 2, so any difference in movement can come only from its index.
  LocationOptions.FLocObjects_Sprite[3] = LocationOptions.FLocObjects_Sprite[2];
  CreateLocationObjects(LocationOptions, nullptr);
  BuildFixture("level_build.xml");
  const TPoint2 cellStart = Cell(2, 2)->FStartPos;
  Tick(20);
  const TLocationObject* wagon = LocationObjects[0];
  // The phase grows by 0.05 a tick, so 20 ticks give 1.0 and the offset is 1.5 * sin(0.9), about
  // 1.175. The crate therefore ends near -38.825 and object 2 near 71.175.
  const float rock = static_cast<float>(1.5 * std::sin(0.9 * (20 * 0.05)));
  EXPECT_NEAR(wagon->Y(), rock, 1e-3f);
  EXPECT_NEAR(LocationObjects[1]->Y(), -40.0f + wagon->Y(), 1e-3f);
  EXPECT_NEAR(LocationObjects[2]->Y(), 70.0f + wagon->Y(), 1e-3f);
  EXPECT_FLOAT_EQ(LocationObjects[3]->Y(), 70.0f);  // object 3 stays
  EXPECT_NEAR(Cell(2, 2)->Y(), cellStart.y + wagon->Y(), 1e-3f);
  // The bird is measured against the cell's current centre, not its start, so it has to follow the
  // rocking board as well.
  EXPECT_NEAR(Bird(2, 2)->Y(), Cell(2, 2)->Center().y - 65.0f, 1e-3f);
}

}  // namespace
}  // namespace orvane::testing
