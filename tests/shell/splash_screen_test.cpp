#include "shell/splash_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/particles/particle_manager.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/image_list.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell_test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

void AddPicture(platform::TImageList& images, const std::string& name, int32_t w, int32_t h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
  ASSERT_NE(images.AddImage(name, rgba.data(), w, h, w, h, 1), nullptr);
}

class SplashScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetShellState();
    ResetSplashScreen();
    ResetParticleManager();
    Archives = TGameArchives{};
    GameOptions.FirstStart = false;
    SceneTable.StartMainLoading = [this] { ++MainLoads; };
  }
  void TearDown() override {
    FreeSceneEngine();
    ResetParticleManager();
    ResetSplashScreen();
    Archives = TGameArchives{};
    platform::OverrideProgramFolder({});
  }
  // Every picture of the logo, so that its layers have their real sizes.
  void AddLogoPictures() {
    AddPicture(Images, "km_bg.image", 1920, 1080);
    AddPicture(Images, "km_box.image", 632, 244);
    AddPicture(Images, "km_box_blured_1.image", 642, 254);
    AddPicture(Images, "km_box_blured_3.image", 658, 272);
    AddPicture(Images, "km_box_blured_4.image", 676, 290);
    AddPicture(Images, "km_GD.image", 120, 40);
  }
  // The two mask effects become known to the particle manager, so that the logo launches them.
  static void RegisterMaskEffects() {
    for (const char* name : {"km_back_fx_1.xml", "km_back_fx_2.xml"}) {
      TXParticleSettings settings;
      settings.Uid = name;
      settings.EmissionRate = 50;
      settings.LifeTime = 100.0f;
      settings.ParticleLifeMin = settings.ParticleLifeMax = 1.0f;
      ParticleManager.Add(settings);
    }
  }
  void Start() {
    CreateSceneEngine(&Images, nullptr);
    SwitchSplashScreen(msg_Create);
  }
  static void Step() { SceneEngine->Move(1.0f); }

  platform::TImageList Images{nullptr};
  int32_t MainLoads = 0;
};

// How many steps the simple splash spends in each stage, read step by step.
TEST_F(SplashScreenTest, SimpleSplashFadesEachPictureInHoldsAndFadesOut) {
  AddPicture(Images, "ext_logo_1.image", 100, 50);
  AddPicture(Images, "ext_logo_2.image", 300, 200);
  ExternalSplashNames = {"ext_logo_1.image", "ext_logo_2.image"};
  Start();
  ASSERT_NE(SimpleSplash, nullptr);
  EXPECT_EQ(GameState, 4);
  EXPECT_TRUE(SimpleSplash->Visible());
  EXPECT_EQ(SimpleSplash->FStage, 1);
  EXPECT_FLOAT_EQ(SimpleSplash->X(), 910.0f);
  EXPECT_FLOAT_EQ(SimpleSplash->Y(), 515.0f);
  EXPECT_EQ(SplashLogo->FStage, 0);

  std::array<int32_t, 7> stepsIn{};
  int32_t maxAlpha = 0;
  bool secondCentred = false;
  for (int32_t i = 0; i < 2000 && SplashLogo->FStage == 0; ++i) {
    ++stepsIn[static_cast<size_t>(SimpleSplash->FStage)];
    Step();
    maxAlpha = std::max(maxAlpha, SimpleSplash->Alpha());
    EXPECT_GE(SimpleSplash->Alpha(), 0);
    if (SimpleSplash->ImageName() == "ext_logo_2.image")
      secondCentred = SimpleSplash->X() == 810.0f && SimpleSplash->Y() == 440.0f;
  }
  EXPECT_EQ(SplashLogo->FStage, 1) << "the logo takes over after the last picture";
  EXPECT_FALSE(SimpleSplash->Visible());
  EXPECT_TRUE(secondCentred);
  EXPECT_EQ(maxAlpha, 255) << "ramps clamp in the same step, never past 255";
  // Two pictures: the fade in is 26 steps and the fade out 51 for each.
  EXPECT_EQ(stepsIn[2], 2 * 26);
  EXPECT_EQ(stepsIn[4], 2 * 51);
  // Sums of 0.1 may reach a limit one step late.
  EXPECT_GE(stepsIn[3], 2 * 120);
  EXPECT_LE(stepsIn[3], 2 * 121);
  EXPECT_GE(stepsIn[1], 30);
  EXPECT_LE(stepsIn[1], 31);
  EXPECT_EQ(stepsIn[6], 2);
}

// Without any picture at all the logo still runs its whole course, and hands over exactly once; the
// effects it launched are gone with it.
TEST_F(SplashScreenTest, LogoWithoutPicturesStillReachesTheMainLoad) {
  RegisterMaskEffects();
  Start();
  EXPECT_EQ(SimpleSplash, nullptr);
  ASSERT_NE(SplashLogo, nullptr);
  EXPECT_EQ(SplashLogo->FStage, 1) << "no pictures: the logo starts at once";
  EXPECT_FLOAT_EQ(SplashLogo->X(), 960.0f);

  TKestromLogotip* logo = SplashLogo;
  bool sawMask = false;
  for (int32_t i = 0; i < 5000 && MainLoads == 0; ++i) {
    Step();
    sawMask = sawMask || (SplashLogo != nullptr && SplashLogo->FMaskFx_1 != nullptr);
  }
  EXPECT_TRUE(sawMask);
  EXPECT_EQ(MainLoads, 1);
  EXPECT_EQ(SplashLogo, nullptr);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(SceneEngine->DeadList().size(), 11u);
  // Dead but still drawn in the next frame: its effect references are cleared, so it touches nothing
  // that was freed (the sanitizer would say so).
  EXPECT_TRUE(logo->isDead());
  EXPECT_EQ(logo->FMaskFx_1, nullptr);
  EXPECT_EQ(logo->FMaskFx_2, nullptr);
  logo->DoDraw();
  SceneEngine->Move(1.0f);
  EXPECT_EQ(MainLoads, 1);
}

// The logo's choreography: its tint, the ramps that never pass 255, one flash of the lit box, and the
// fade of every layer at the end.
TEST_F(SplashScreenTest, LogoStagesRampFlashOnceAndFadeOut) {
  AddLogoPictures();
  Start();
  TKestromLogotip& logo = *SplashLogo;
  int32_t flashes = 0;
  int32_t lastLight = 0;
  int32_t maxLight = 0;
  int32_t maxLogoAlpha = 0;
  bool gdScaledDouble = false;
  std::array<int32_t, 13> firstStepOf{};
  firstStepOf.fill(-1);
  for (int32_t i = 0; i < 5000 && MainLoads == 0; ++i) {
    Step();
    if (SplashLogo == nullptr) break;
    if (firstStepOf[static_cast<size_t>(logo.FStage)] < 0) firstStepOf[static_cast<size_t>(logo.FStage)] = i;
    const int32_t light = logo.FBoxLighted->Alpha();
    if (lastLight == 0 && light > 0) ++flashes;
    lastLight = light;
    maxLight = std::max(maxLight, light);
    maxLogoAlpha = std::max(maxLogoAlpha, logo.Alpha());
    if (logo.FGD->FMotionStage == 1 && logo.FGD->ScaleY() > 1.9f) gdScaledDouble = true;
    for (TSprite* layer : std::initializer_list<TSprite*>{&logo, logo.FBox, logo.FK, logo.FGD}) {
      ASSERT_LE(static_cast<TSpriteEx*>(layer)->Alpha(), 255);
      ASSERT_GE(static_cast<TSpriteEx*>(layer)->Alpha(), 0);
    }
    if (logo.FStage == 11) {
      EXPECT_EQ(logo.Alpha(), 0);
      EXPECT_EQ(logo.FBox->Alpha(), 0);
      EXPECT_EQ(logo.FGD->Alpha(), 0);
      EXPECT_EQ(logo.FBoxLighted->Alpha(), 0) << "the flash must not stay lit over the faded logo";
    }
    if (logo.FStage == 8) {
      EXPECT_EQ(logo.FBox->Alpha(), 250) << "a x 2 - 260 with a at 255";
      EXPECT_EQ(logo.FEstrom->X(), 843.0f + 41.0f);
      EXPECT_EQ(logo.FEstrom->Y(), 447.0f + 49.0f);
      EXPECT_FLOAT_EQ(logo.FGD->ScaleY(), 1.0f);
      EXPECT_FLOAT_EQ(logo.FGD->Y(), 593.0f);
    }
  }
  EXPECT_EQ(MainLoads, 1);
  EXPECT_EQ(flashes, 1);
  EXPECT_EQ(maxLight, 100);
  EXPECT_EQ(maxLogoAlpha, 255);
  EXPECT_TRUE(gdScaledDouble);
  // Stage 3 ramps the background by 4 a step: 64 steps from 0 to 255.
  EXPECT_EQ(firstStepOf[4] - firstStepOf[3], 64);
  // Stage 5 ramps the second blur by 5: 51 steps.
  EXPECT_EQ(firstStepOf[6] - firstStepOf[5], 51);
  // The tint: fully dark once the colour counter has run its 200 steps.
  EXPECT_EQ(logo.Red(), 25);
  EXPECT_EQ(logo.Green(), 25);
  EXPECT_EQ(logo.Blue(), 5);
}

TEST_F(SplashScreenTest, SkipRules) {
  AddPicture(Images, "ext_logo_1.image", 100, 50);
  ExternalSplashNames = {"ext_logo_1.image"};
  RegisterMaskEffects();
  AddLogoPictures();
  Start();
  TSimpleSplashScreenSprite& simple = *SimpleSplash;
  TKestromLogotip& logo = *SplashLogo;

  // The very first start cannot skip.
  GameOptions.FirstStart = true;
  simple.FStage = 2;
  SkipSplash();
  EXPECT_EQ(simple.FStage, 2);
  GameOptions.FirstStart = false;

  struct Case {
    int32_t stage;
    double counter;
    int32_t expectedStage;
    double expectedCounter;
    int32_t expectedAlpha;
  };
  const Case cases[] = {
      {1, 1.0, 3, 9.6, 255},    // waiting: shown fully for the end of the hold
      {2, 0.0, 3, 9.6, 255},    // fading in
      {3, 2.0, 3, 9.6, 255},    // early in the hold
      {3, 9.7, 3, 9.7, 40},     // late in the hold: nothing at all
      {4, 0.0, 6, 0.0, 0},      // fading out: straight to the next picture
      {5, 1.0, 6, 1.0, 0},      // the gap after it
  };
  for (const Case& c : cases) {
    simple.FStage = c.stage;
    simple.FTimeCounter = c.counter;
    simple.WriteAlpha(40);
    SkipSplash();
    EXPECT_EQ(simple.FStage, c.expectedStage) << "stage " << c.stage;
    EXPECT_DOUBLE_EQ(simple.FTimeCounter, c.expectedCounter) << "stage " << c.stage;
    EXPECT_EQ(simple.Alpha(), c.expectedAlpha) << "stage " << c.stage;
  }

  // The logo in the middle of its build-up jumps to its final look, its effects gone.
  simple.FStage = 0;
  logo.FStage = 1;
  for (int32_t i = 0; i < 100 && logo.FStage != 3; ++i) Step();
  ASSERT_EQ(logo.FStage, 3);
  ASSERT_NE(logo.FMaskFx_1, nullptr);
  Step();
  logo.FGD->SetScaleY(1.7f);
  logo.FBoxLighted->WriteAlpha(60);
  SkipSplash();
  EXPECT_EQ(logo.FStage, 8);
  EXPECT_EQ(logo.FTimeCounter, 0.0);
  EXPECT_EQ(logo.FMaskFx_1, nullptr);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(logo.Alpha(), 255);
  EXPECT_EQ(logo.FBoxLighted->Alpha(), 0);
  EXPECT_EQ(logo.FBoxBlured_4->Alpha(), 0);
  EXPECT_EQ(logo.FBox->Alpha(), 255);
  EXPECT_EQ(logo.FK->Alpha(), 255);
  EXPECT_FLOAT_EQ(logo.FGD->ScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(logo.FGD->Y(), 593.0f);
  EXPECT_FLOAT_EQ(logo.FEstrom->X(), 884.0f);
  EXPECT_EQ(logo.Red(), 25);
  EXPECT_EQ(logo.Blue(), 5);

  // Stages 8 and 9 go to the fade-out; a skip during the fade-out changes nothing.
  logo.FBox->FMotionCounter = 0.7;
  SkipSplash();
  EXPECT_EQ(logo.FStage, 10);
  EXPECT_EQ(logo.FBox->FMotionCounter, 0.0);
  logo.FBox->FMotionCounter = 0.3;
  SkipSplash();
  EXPECT_EQ(logo.FStage, 10);
  EXPECT_EQ(logo.FBox->FMotionCounter, 0.3);
  // The fade-out runs on without the effect that the skip killed.
  for (int32_t i = 0; i < 2000 && MainLoads == 0; ++i) Step();
  EXPECT_EQ(MainLoads, 1);

  // Once the splash is gone, a late click touches nothing.
  SkipSplash();
  EXPECT_EQ(SplashLogo, nullptr);
}

TEST_F(SplashScreenTest, ListKeepsOnlyLogoRecordsThatArePictures) {
  platform::TArchiveWriter writer;
  const std::vector<uint8_t> bytes{1, 2, 3};
  for (const char* key : {"logo1.image", "logo2.image", "logo3.image"})
    ASSERT_TRUE(writer.AddFile(key, bytes, platform::TArchiveEncoding::Stored, nullptr));
  auto archive = platform::TArchive::OpenMemory(writer.Bytes(), "External.dan", nullptr);
  ASSERT_TRUE(archive.has_value());
  Archives.External = std::move(*archive);
  // logo2's record did not decode, so the picture list never got it.
  AddPicture(Images, "logo1.image", 10, 10);
  AddPicture(Images, "logo3.image", 10, 10);
  AddPicture(Images, "logo4.image", 10, 10);
  ExternalSplashNames = {"ext_logo_1.image"};
  CreateSceneEngine(&Images, nullptr);
  BuildSplashList();
  EXPECT_EQ(SplashList, (std::vector<std::string>{"ext_logo_1.image", "logo1.image", "logo3.image"}));
}

class SplashFolderTest : public SplashScreenTest {
 protected:
  void SetUp() override {
    SplashScreenTest::SetUp();
    Root = fs::temp_directory_path() / ("orv_splash_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    Folder = Root / "Data" / "Splash";
    fs::create_directories(Folder);
    platform::OverrideProgramFolder(Root);
  }
  void TearDown() override {
    SplashScreenTest::TearDown();
    fs::remove_all(Root);
  }
  void Put(const char* fixture, const std::string& as) const {
    fs::copy_file(fs::path(std::getenv("ORV_FIXTURES")) / "splash" / fixture, Folder / as);
  }
  fs::path Root;
  fs::path Folder;
};

TEST_F(SplashFolderTest, TakesReadablePicturesInNameOrderAndSkipsTheRest) {
  Put("picture_4x4.png", "b.png");
  Put("picture_8x6.png", "A.png");
  Put("picture_8x6.png", "C.PNG");  // the extension is matched with its case
  Put("picture_2x3.tga", "z.tga");
  Put("not_a_picture.jpg", "broken.jpg");
  Put("picture_40x20.png", "huge.png");  // above the texture limit given below
  std::ofstream(Folder / "empty.png").flush();
  std::ofstream(Folder / "readme.txt") << "no picture";
  fs::create_directory(Folder / "folder.png");

  EXPECT_EQ(ScanSplashFolder(Images, 32), 3);
  EXPECT_EQ(ExternalSplashNames,
            (std::vector<std::string>{"ext_logo_1.image", "ext_logo_2.image", "ext_logo_3.image"}));
  const auto size = [&](const char* name) {
    const platform::TImage* image = Images.Find(name);
    return image ? std::pair{image->PatternWidth(), image->PatternHeight()} : std::pair{0, 0};
  };
  EXPECT_EQ(size("ext_logo_1.image"), (std::pair{8, 6}));  // A.png
  EXPECT_EQ(size("ext_logo_2.image"), (std::pair{4, 4}));  // b.png
  EXPECT_EQ(size("ext_logo_3.image"), (std::pair{2, 3}));  // z.tga

  std::ifstream log(LogFilePath());
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Splash folder found.."), std::string::npos);
  EXPECT_NE(text.str().find("broken.jpg skipped"), std::string::npos);

  // The splash then shows them, the broken ones never.
  CreateSceneEngine(&Images, nullptr);
  BuildSplashList();
  EXPECT_EQ(SplashList.size(), 3u);
}

TEST_F(SplashFolderTest, TakesAtMostSixteenPicturesAndNothingWithoutTheFolder) {
  for (int32_t i = 0; i < 20; ++i) Put("picture_4x4.png", "p" + std::to_string(100 + i) + ".png");
  EXPECT_EQ(ScanSplashFolder(Images, 64), kMaxSplashFolderPictures);

  ResetSplashScreen();
  fs::remove_all(Root / "Data");
  platform::TImageList other(nullptr);
  EXPECT_EQ(ScanSplashFolder(other, 64), 0);
  EXPECT_TRUE(ExternalSplashNames.empty());
}

}  // namespace
}  // namespace orvane
