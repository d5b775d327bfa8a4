/*
 * Plays the start-up splash as two step-by-step state machines whose stages advance in DoMove. On
 * msg_Create, SwitchSplashScreen scans the folder, builds SplashList and creates the sprites.
 * TSimpleSplashScreenSprite then walks the list and wakes the logo through SplashLogo by lifting
 * it from stage 0 to 1. TKestromLogotip moves and draws its own layers and, at its last stage,
 * calls SwitchSplashScreen with msg_Destroy before starting the main load. SkipSplash writes the
 * same stage, alpha and counter fields from outside, so a change to the stages has to be matched
 * there.
 */
#include "shell/splash_screen.h"

#include <algorithm>
#include <string_view>

#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/image_list.h"
#include "platform/picture_file.h"
#include "shell/cursor_mode.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/scene_table.h"

namespace orvane {

std::vector<std::string> ExternalSplashNames;
std::vector<std::string> SplashList;
TSimpleSplashScreenSprite* SimpleSplash = nullptr;
TKestromLogotip* SplashLogo = nullptr;

namespace {
// Set by the first scan that has a picture list to fill; only ResetSplashScreen clears it.
bool SplashFolderScanned = false;

// The picture limit when no renderer tells us one (logic tests without a canvas).
constexpr int32_t kDefaultMaxPictureSide = 8192;
constexpr TPoint2 kLogoCentre{960.0f, 540.0f};
constexpr TPoint2 kMaskOrigin{656.0f, 433.0f};
constexpr float kMaskStep = 0.017f;

int32_t ClampAlpha(int32_t value) { return std::clamp(value, 0, 255); }
int32_t Nearest(double value) { return RoundEven(value); }

// Sizes come from the pattern, which reads 0 without a picture: a missing picture then sits at the
// centre and draws nothing instead of stopping the start.
void CentreOn(TSprite& sprite, TPoint2 centre) {
  // The position is the top left corner, so half the size is taken off: a picture of 1920 by 1080
  // centred on (960, 540) lands at (0, 0). The image must be set before this call, because the
  // size is read from it.
  sprite.SetPos(centre.x - static_cast<float>(sprite.PatternWidth()) / 2.0f,
                centre.y - static_cast<float>(sprite.PatternHeight()) / 2.0f);
}

// The particle manager is asked about the pointer and the serial stored at launch before the
// system is touched, since an effect may have ended by itself. The slot becomes null either way,
// which makes a repeated call harmless.
void KillSystem(TXParticleSystem*& system, uint64_t serial) {
  if (system != nullptr && ParticleManager.IsPSAlive(system, serial)) system->Kill();
  system = nullptr;
}

// Only the text from the last dot on counts, and it is compared with case: "a.png" passes, while
// "a.PNG" and "a.png.txt" do not.
bool HasExactPictureExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot);
  return ext == ".png" || ext == ".jpg" || ext == ".bmp" || ext == ".tga";
}

// Names are compared character by character, so "logo10" comes before "logo2", and a name that is
// the beginning of another comes first. The unsigned comparison puts bytes above 127 after the
// ASCII ones.
bool LessNameCI(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char ca = LowerCaseChar(a[i]);
    const char cb = LowerCaseChar(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  return a.size() < b.size();
}

// A layer starts fully transparent and is set to manual render, so it appears only through
// DrawLayer in the logo's DoDraw. FStartPos keeps the rest place from which later motion is
// computed.
TSS_ElementSprite* CreateLayer(std::string_view image, TPoint2 pos, int32_t z, TBlendingEffect effect) {
  auto* layer = CreateSprite<TSS_ElementSprite>(SceneEngine);
  layer->WriteImageName(image);
  layer->SetPos(pos.x, pos.y);
  layer->WriteZ(z);
  layer->SetEffect(effect);
  layer->WriteAlpha(0);
  layer->FStartPos = pos;
  layer->SetManualRender(true);
  return layer;
}

// Scales a layer about the centre of its rest place.
void ScaleAboutRest(TSS_ElementSprite& layer, float scaleX, float scaleY) {
  // With a width of 100 and a scale of 1.3 the layer moves 15 to the left, which keeps its centre
  // in place. The offset is taken from FStartPos and not from the current position, so repeated
  // calls do not drift, and scale 1 restores the rest place.
  layer.SetScaleX(scaleX);
  layer.SetScaleY(scaleY);
  layer.WriteX(layer.FStartPos.x + static_cast<float>(layer.PatternWidth()) * (1.0f - scaleX) / 2.0f);
  layer.WriteY(layer.FStartPos.y + static_cast<float>(layer.PatternHeight()) * (1.0f - scaleY) / 2.0f);
}

void DrawLayer(TSS_ElementSprite* layer) {
  if (layer != nullptr) layer->DoDraw();
}
void RenderMask(TXParticleSystem* system) {
  if (system != nullptr) system->Render(0.0f, 0.0f);
}

// "wait Limit then Next": add first, then test.
void Wait(TKestromLogotip& logo, double limit, int32_t next) {
  // Ten additions of 0.1 stay just below 1.0 in double arithmetic, so a limit of 1.0 takes eleven
  // calls. The counter is cleared on leaving because the next waiting stage uses the same field.
  logo.FTimeCounter += 0.1;
  if (logo.FTimeCounter >= limit) {
    logo.FTimeCounter = 0.0;
    logo.FStage = next;
  }
}

// A layer's motion counter grows by `step` up to exactly 1; true once it is 1.
bool Grow(TSS_ElementSprite& layer, double step) {
  // The clamp to exactly 1 lets callers use "counter < 1.0" as the test for unfinished motion.
  // With a step of 0.03, call 33 reaches about 0.99 and call 34 is cut from 1.02 to 1.
  layer.FMotionCounter += step;
  if (layer.FMotionCounter >= 1.0) {
    layer.FMotionCounter = 1.0;
    return true;
  }
  return false;
}

// Only a layer at rest is started, so a trigger that stays true over several steps does not
// restart a motion under way.
void StartMotion(TSS_ElementSprite* layer) {
  if (layer != nullptr && layer->FMotionStage == 0) layer->FMotionStage = 1;
}
}  // namespace

// ----- Simple splash -----

void TSimpleSplashScreenSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  switch (FStage) {
    // The three waits share one body: each simply goes on to the following stage. The hold of 12.0
    // lasts about 120 steps, the other two about 30.
    case 1:
    case 3:
    case 5: {
      const double limit = FStage == 3 ? 12.0 : 3.0;
      FTimeCounter += 0.1;
      if (FTimeCounter >= limit) {
        FTimeCounter = 0.0;
        ++FStage;
      }
      break;
    }
    case 2:
      // From 0, 25 steps reach 250; the 26th would give 260, so alpha is set to 255 and the hold
      // begins.
      if (Alpha() <= 254) {
        int32_t alpha = Alpha() + 10;
        if (alpha > 254) {
          alpha = 255;
          FStage = 3;
        }
        WriteAlpha(alpha);
      }
      break;
    case 4:
      // From 255, steps of 5 reach 0 on the 51st, which also ends the stage.
      if (Alpha() >= 1) {
        int32_t alpha = Alpha() - 5;
        if (alpha < 1) {
          alpha = 0;
          FStage = 5;
        }
        WriteAlpha(alpha);
      }
      break;
    case 6:
      // FIndex already points past the picture on screen. A further picture is centred anew
      // because its size may differ, and it goes straight to the fade-in without the opening wait.
      // At the end of the list the sprite hides itself and parks in stage 0, so the hand-over to
      // the logo happens once.
      if (FIndex >= 0 && FIndex < static_cast<int32_t>(SplashList.size())) {
        WriteImageName(SplashList[static_cast<size_t>(FIndex)]);
        ++FIndex;
        CentreOn(*this, kLogoCentre);
        FStage = 2;
      } else {
        FStage = 0;
        SetVisible(false);
        if (SplashLogo != nullptr) SplashLogo->FStage = 1;
      }
      break;
    default:
      break;
  }
}

// ----- The logo -----

TKestromLogotip::~TKestromLogotip() { KillMaskEffects(); }

void TKestromLogotip::KillMaskEffects() {
  KillSystem(FMaskFx_1, FMaskSerial_1);
  KillSystem(FMaskFx_2, FMaskSerial_2);
}

void TKestromLogotip::ApplyTint() {
  // Red and green fall by up to 230 and blue by up to 250: halfway, at 0.5, the tint is (140, 140,
  // 130).
  const int32_t rg = Nearest(255.0 - FColorCounter * 230.0);
  WriteRed(rg);
  WriteGreen(rg);
  WriteBlue(Nearest(255.0 - FColorCounter * 250.0));
}

void TKestromLogotip::LaunchMask(TXParticleSystem*& Slot, uint64_t& Serial, const char* Name) {
  // The old effect goes first so that a slot never loses track of a running one. The new serial is
  // stored for the later check in KillSystem, and manual render leaves the drawing to DoDraw,
  // which places the effect between the layers. Missing emitters are only logged; the slot keeps
  // the effect.
  KillSystem(Slot, Serial);
  Slot = ParticleManager.Launch(Name, kMaskOrigin);
  if (Slot == nullptr) return;
  Serial = Slot->Serial();
  Slot->SetManualRender(true);
  if (!Slot->ParseEmittersRecord(Name, Archives.Particles_0))
    Log(std::string("Splash: no emitters for ") + Name + " in Particles_0");
}

void TKestromLogotip::DoMove(float MoveCount) {
  TSS_ElementSprite::DoMove(MoveCount);
  // FStage stays at 12 after the hand-over. Without this test, a move in one of the nested frames
  // of the load would tear down the splash and start the load again.
  if (isDead()) return;
  if (FMaskFx_1 != nullptr) FMaskFx_1->Update(kMaskStep);
  if (FMaskFx_2 != nullptr) FMaskFx_2->Update(kMaskStep);
  // A full change of tint takes about 200 steps. It runs independently of the stages, except that
  // stage 0 pulls it back towards white.
  if (FStage < 1)
    FColorCounter = std::max(0.0, FColorCounter - 0.005);
  else
    FColorCounter = std::min(1.0, FColorCounter + 0.005);
  ApplyTint();

  switch (FStage) {
    case 1:
      Wait(*this, 1.0, 2);
      break;
    case 2:
      // The stage changes in the same step, so the effect is launched once.
      LaunchMask(FMaskFx_1, FMaskSerial_1, "km_back_fx_1.xml");
      FStage = 3;
      break;
    case 3: {
      // The background's own alpha is the clock of this stage: 63 steps of 4 reach 252, and the
      // 64th sets 255. The blurred boxes below derive their alpha from it.
      if (Alpha() <= 254) {
        int32_t alpha = Alpha() + 4;
        if (alpha > 254) {
          alpha = 255;
          FStage = 4;
        }
        WriteAlpha(alpha);
      }
      // The layer shrinks from 1.3 times its size towards its rest size as it becomes opaque. Its
      // alpha starts from 0 at a background alpha of 80 and ends at 175 * 1.44 = 252.
      if (FBoxBlured_4 != nullptr) {
        // Scaled from the layer's alpha before this step's change, so it lags one step behind.
        const float scale = 1.0f + 0.3f * static_cast<float>(255 - FBoxBlured_4->Alpha()) / 255.0f;
        ScaleAboutRest(*FBoxBlured_4, scale, scale);
        if (Alpha() > 79) FBoxBlured_4->WriteAlpha(ClampAlpha(Nearest((Alpha() - 80) * 1.44)));
      }
      // The clamp is needed just after the threshold: a background alpha of 128 gives -4. At 255
      // the result is 250.
      if (FBoxBlured_3 != nullptr && Alpha() >= 125) FBoxBlured_3->WriteAlpha(ClampAlpha(Alpha() * 2 - 260));
      break;
    }
    case 4:
      Wait(*this, 1.0, 5);
      break;
    case 5: {
      // FBoxBlured_2 is the clock of this cross-fade, so without it the stage is passed over.
      if (FBoxBlured_2 == nullptr) {
        FStage = 6;
        break;
      }
      int32_t a = FBoxBlured_2->Alpha();
      if (a <= 254) {
        a += 5;
        if (a > 254) {
          a = 255;
          FStage = 6;
        }
        // The rest of the case still runs after FStage has become 6. That last pass, with a = 255,
        // is what takes FBoxBlured_4 and FBoxBlured_3 to exactly 0.
        FBoxBlured_2->WriteAlpha(a);
      }
      if (FBoxBlured_4 != nullptr) FBoxBlured_4->WriteAlpha(255 - a);
      if (FBoxBlured_3 != nullptr) FBoxBlured_3->WriteAlpha(255 - a);
      if (FBoxBlured_1 != nullptr && a > 79) FBoxBlured_1->WriteAlpha(ClampAlpha(Nearest((a - 80) * 1.44)));
      if (FBox != nullptr && a >= 125) FBox->WriteAlpha(ClampAlpha(a * 2 - 260));
      break;
    }
    case 6:
      if (FMaskFx_1 != nullptr) FMaskFx_1->Stop(false);
      FStage = 7;
      break;
    case 7:
      StageChain();
      break;
    case 8:
      Wait(*this, 8.0, 9);
      break;
    case 9:
      // The 50 updates advance the effect by 50 * 0.017 = 0.85 before it is first drawn, so it
      // appears already under way.
      LaunchMask(FMaskFx_2, FMaskSerial_2, "km_back_fx_2.xml");
      if (FMaskFx_2 != nullptr)
        for (int32_t i = 0; i < 50; ++i) FMaskFx_2->Update(kMaskStep);
      FStage = 10;
      break;
    case 10:
      StageFadeOut();
      break;
    case 11:
      Wait(*this, 2.0, 12);
      break;
    case 12:
      // The splash is torn down from inside its own move: everything is only marked dead, and the
      // load that follows runs its own nested frames.
      SwitchSplashScreen(msg_Destroy);
      CallScene(SceneTable.StartMainLoading);
      break;
    default:
      break;
  }
}

void TKestromLogotip::StageChain() {
  // The layers start one another in a chain: FBoxBlured_2 starts FBoxLighted and FK, then FK,
  // FEstrom, FLabs and FGD follow, each started once the one before is past half its motion. The
  // finished FGD ends the stage. Each link is tested after the one before it, so a started layer
  // takes its first step in the same call.
  if (FBoxBlured_2 != nullptr && FBoxBlured_2->FMotionCounter < 1.0) {
    Grow(*FBoxBlured_2, 0.05);
    const int32_t alpha = Nearest(255.0 - FBoxBlured_2->FMotionCounter * 255.0);
    FBoxBlured_2->WriteAlpha(alpha);
    if (FBoxBlured_1 != nullptr) FBoxBlured_1->WriteAlpha(alpha);
    // Both triggers fire only while the counter still grows: tested on every call they would start
    // the flash a second time once it is back at rest, and it would stay lit over the faded logo.
    if (FBoxBlured_2->FMotionCounter > 0.0) StartMotion(FBoxLighted);
    if (FBoxBlured_2->FMotionCounter > 0.5) StartMotion(FK);
  }
  if (FBoxLighted != nullptr) {
    TSS_ElementSprite& light = *FBoxLighted;
    // The flash rises by 0.05 a step to an alpha of 100 and falls half as fast, then returns to
    // motion stage 0, the same state as before it was started.
    if (light.FMotionStage == 1) {
      if (light.FMotionCounter < 1.0 && Grow(light, 0.05)) light.FMotionStage = 2;
      light.WriteAlpha(Nearest(light.FMotionCounter * 100.0));
    } else if (light.FMotionStage == 2) {
      if (light.FMotionCounter > 0.0) {
        light.FMotionCounter -= 0.025;
        if (light.FMotionCounter <= 0.0) {
          light.FMotionCounter = 0.0;
          light.FMotionStage = 0;
        }
      }
      light.WriteAlpha(Nearest(light.FMotionCounter * 100.0));
    }
  }
  if (FK != nullptr && FK->FMotionStage == 1 && FK->FMotionCounter < 1.0) {
    Grow(*FK, 0.05);
    FK->WriteAlpha(Nearest(FK->FMotionCounter * 255.0));
    if (FK->FMotionCounter > 0.5 && FEstrom != nullptr && FEstrom->FMotionStage == 0) {
      FEstrom->FMotionStage = 1;
      FEstrom->FSpeed = 0.05f;
    }
  }
  if (FEstrom != nullptr && FEstrom->FMotionStage == 1 && FEstrom->FMotionCounter < 1.0) {
    TSS_ElementSprite& e = *FEstrom;
    // The motion slows down: the first step adds 0.0487 and each later one 0.0013 less. After 33
    // steps the counter is only near 0.92, and the floor of 0.008 carries it to 1; without the
    // floor the speed would turn negative first.
    e.FSpeed = e.FSpeed <= 0.008f ? 0.008f : e.FSpeed - 0.0013f;
    Grow(e, e.FSpeed);
    e.WriteAlpha(Nearest(e.FMotionCounter * 255.0));
    // The layer slides from (843, 447) to (884, 496). SkipSplash sets the same end place with its
    // own copy of the offsets 41 and 49, so the two must change together.
    e.SetPos(e.FStartPos.x + static_cast<float>(e.FMotionCounter * 41.0),
             e.FStartPos.y + static_cast<float>(e.FMotionCounter * 49.0));
    if (e.FMotionCounter > 0.5) StartMotion(FLabs);
  }
  if (FLabs != nullptr && FLabs->FMotionStage == 1 && FLabs->FMotionCounter < 1.0) {
    Grow(*FLabs, 0.05);
    FLabs->WriteAlpha(Nearest(FLabs->FMotionCounter * 255.0));
    if (FLabs->FMotionCounter > 0.5) StartMotion(FGD);
  }
  if (FGD != nullptr && FGD->FMotionStage == 1 && FGD->FMotionCounter < 1.0) {
    TSS_ElementSprite& gd = *FGD;
    if (Grow(gd, 0.03)) {
      // StageFadeOut uses this counter as its clock and needs it to begin at 0.
      if (FBox != nullptr) FBox->FMotionCounter = 0.0;
      FStage = 8;
    }
    gd.WriteAlpha(Nearest(gd.FMotionCounter * 255.0));
    // The layer starts at nearly double height and settles to 1. The shift in Y keeps its middle
    // in place: at a height of 40 and a scale of 1.5 it is -10.
    const float scaleY = 2.0f - static_cast<float>(gd.FMotionCounter);
    gd.SetScaleY(scaleY);
    gd.WriteY(gd.FStartPos.y + static_cast<float>(gd.PatternHeight()) * (1.0f - scaleY) / 2.0f);
  }
}

void TKestromLogotip::StageFadeOut() {
  if (FBox != nullptr) {
    // One counter, held by FBox, fades all five visible layers together, in about 50 steps.
    if (FBox->FMotionCounter < 1.0) {
      Grow(*FBox, 0.02);
      const int32_t alpha = Nearest(255.0 - FBox->FMotionCounter * 255.0);
      for (TSS_ElementSprite* layer : {FBox, FK, FEstrom, FLabs, FGD})
        if (layer != nullptr) layer->WriteAlpha(alpha);
    }
  }
  const bool boxHalfGone = FBox == nullptr || FBox->FMotionCounter > 0.5;
  // The logo's own FMotionStage makes this happen once: past the half of the layers' fade, the
  // effect is stopped and the background begins to fade. The background needs 67 steps of 0.015,
  // while the layers have about 25 left, so they are gone before stage 11, which no longer touches
  // them.
  if (boxHalfGone && FMotionStage == 0) {
    if (FMaskFx_2 != nullptr) FMaskFx_2->Stop(false);
    FMotionStage = 1;
  }
  if (FMotionStage == 1 && FMotionCounter < 1.0) {
    if (Grow(*this, 0.015)) FStage = 11;
    WriteAlpha(Nearest(255.0 - FMotionCounter * 255.0));
  }
}

void TKestromLogotip::DoDraw() {
  // The layers are on manual render, so the order of these calls decides what covers what: the
  // first effect lies behind the sharp box and the second over everything. In stage 0 the simple
  // splash still has the screen.
  if (FStage == 0) return;
  TSS_ElementSprite::DoDraw();
  DrawLayer(FBoxBlured_1);
  DrawLayer(FBoxBlured_2);
  DrawLayer(FBoxBlured_3);
  RenderMask(FMaskFx_1);
  DrawLayer(FBox);
  DrawLayer(FBoxLighted);
  DrawLayer(FBoxBlured_4);
  DrawLayer(FEstrom);
  DrawLayer(FK);
  DrawLayer(FLabs);
  DrawLayer(FGD);
  RenderMask(FMaskFx_2);
}

// ----- The module -----

int32_t ScanSplashFolder(platform::TImageList& images, int32_t maxSide) {
  const std::filesystem::path folder = platform::ResolveGamePath("Data\\Splash\\");
  if (!platform::FolderExists(folder)) return 0;
  Log("Splash folder found..");
  std::vector<std::string> names;
  for (const platform::TFolderEntry& entry : platform::ListFolder(folder))
    if (!entry.IsFolder && HasExactPictureExtension(entry.Name)) names.push_back(entry.Name);
  // Names that differ only in case compare as equal, and the stable sort leaves them in the order
  // in which the folder was listed.
  std::stable_sort(names.begin(), names.end(), LessNameCI);

  int32_t added = 0;
  for (const std::string& name : names) {
    // The limit counts pictures accepted so far, not files looked at, so unreadable files do not
    // use it up.
    if (added >= kMaxSplashFolderPictures) {
      Log("Splash folder: more than " + std::to_string(kMaxSplashFolderPictures) + " pictures, the rest skipped");
      break;
    }
    std::optional<platform::TPictureFile> picture = platform::LoadPictureFile(folder / name, maxSide);
    if (!picture) {
      Log("Splash folder: " + name + " skipped");
      continue;
    }
    // The number comes from the count of successes, so the names have no gaps: if the second of
    // three files fails, the third becomes "ext_logo_2.image".
    const std::string key = "ext_logo_" + std::to_string(added + 1) + ".image";
    if (images.AddImage(key, picture->Rgba.data(), picture->Width, picture->Height, picture->Width,
                        picture->Height, 1) == nullptr) {
      Log("Splash folder: " + name + " skipped");
      continue;
    }
    ExternalSplashNames.push_back(key);
    ++added;
  }
  return added;
}

void ScanSplashFolder() {
  // A call before the picture list exists does not use up the one scan. A second scan would number
  // from 1 again and append the same names to ExternalSplashNames once more.
  if (SplashFolderScanned || ImageList == nullptr) return;
  SplashFolderScanned = true;
  const int32_t limit = GameCanvas != nullptr ? GameCanvas->MaxTextureSize() : kDefaultMaxPictureSide;
  ScanSplashFolder(*ImageList, limit);
}

void BuildSplashList() {
  // Assigning rather than appending lets the list be rebuilt without doubling its entries.
  SplashList = ExternalSplashNames;
  const platform::TImageList* images = SceneEngine != nullptr ? SceneEngine->Images() : nullptr;
  for (int32_t i = 1; i <= 3; ++i) {
    const std::string name = "logo" + std::to_string(i) + ".image";
    // A record that did not decode is no picture: it is left out rather than shown as nothing.
    if (Archives.External.IndexOf(name) >= 0 && images != nullptr && images->IndexOf(name) >= 0)
      SplashList.push_back(name);
  }
}

void CreateSplashSprites() {
  if (SceneEngine == nullptr) return;
  // With an empty list no simple sprite is made, and SwitchSplashScreen starts the logo directly.
  if (!SplashList.empty()) {
    SimpleSplash = CreateSprite<TSimpleSplashScreenSprite>(SceneEngine);
    SimpleSplash->WriteImageName(SplashList.front());
    CentreOn(*SimpleSplash, kLogoCentre);
    SimpleSplash->WriteZ(10);
    // Entry 0 is already on the sprite, so the next one to fetch is 1.
    SimpleSplash->FIndex = 1;
    SimpleSplash->WriteAlpha(0);
    SimpleSplash->SetVisible(false);
  }
  SplashLogo = CreateSprite<TKestromLogotip>(SceneEngine);
  TKestromLogotip& logo = *SplashLogo;
  logo.WriteImageName("km_bg.image");
  CentreOn(logo, kLogoCentre);
  logo.WriteZ(10);
  logo.WriteAlpha(0);
  logo.FStartPos = TPoint2{logo.X(), logo.Y()};
  logo.FBox = CreateLayer("km_box.image", {644, 418}, 25, beNormal);
  logo.FBoxLighted = CreateLayer("km_box.image", {644, 418}, 25, beAdd);
  logo.FBoxBlured_1 = CreateLayer("km_box_blured_1.image", {639, 413}, 24, beAdd);
  logo.FBoxBlured_2 = CreateLayer("km_box_blured_1.image", {635, 409}, 23, beAdd);
  logo.FBoxBlured_3 = CreateLayer("km_box_blured_3.image", {631, 404}, 22, beAdd);
  logo.FBoxBlured_4 = CreateLayer("km_box_blured_4.image", {622, 395}, 21, beAdd);
  logo.FK = CreateLayer("km_K.image", {676, 445}, 30, beNormal);
  logo.FEstrom = CreateLayer("km_estrom.image", {843, 447}, 29, beNormal);
  logo.FLabs = CreateLayer("km_labs.image", {725, 591}, 29, beNormal);
  logo.FGD = CreateLayer("km_GD.image", {1112, 593}, 40, beNormal);
}

void FreeSplashSprites() {
  if (SimpleSplash != nullptr) SimpleSplash->Dead();
  SimpleSplash = nullptr;
  if (SplashLogo != nullptr) {
    TKestromLogotip& logo = *SplashLogo;
    logo.KillMaskEffects();
    // The layers are siblings of the logo in the engine, so marking the logo dead would not remove
    // them; each is marked by itself. A layer added to the logo has to be added here too.
    for (TSS_ElementSprite** layer : {&logo.FBox, &logo.FBoxLighted, &logo.FBoxBlured_1, &logo.FBoxBlured_2,
                                      &logo.FBoxBlured_3, &logo.FBoxBlured_4, &logo.FK, &logo.FEstrom, &logo.FGD,
                                      &logo.FLabs}) {
      if (*layer != nullptr) (*layer)->Dead();
      *layer = nullptr;
    }
    logo.Dead();
  }
  SplashLogo = nullptr;
}

void SwitchSplashScreen(TKM_Message Msg) {
  switch (Msg) {
    case msg_Create:
      // The order matters: the scan fills ExternalSplashNames, BuildSplashList copies it, and
      // CreateSplashSprites takes its first picture from the list.
      ScanSplashFolder();
      SetCursorMode(1);
      Log("Creating SS...");
      BuildSplashList();
      CreateSplashSprites();
      // Only one of the two is started. With a simple splash, the logo waits in stage 0 until the
      // list has run out.
      if (SimpleSplash != nullptr) {
        SimpleSplash->FStage = 1;
        SimpleSplash->SetVisible(true);
      } else if (SplashLogo != nullptr) {
        SplashLogo->FStage = 1;
      }
      GameState = 4;
      break;
    case msg_Destroy:
      SaveOptions();
      Log("Destroying SS...");
      Log("", 0);
      FreeSplashSprites();
      SetCursorMode(0);
      break;
    default:
      break;
  }
}

void SkipSplash() {
  if (GameOptions.FirstStart) return;
  if (SimpleSplash != nullptr) {
    TSimpleSplashScreenSprite& simple = *SimpleSplash;
    // Waiting, fading in and early hold all jump to a full picture with 9.6 of 12.0 elapsed, which
    // leaves about 24 steps. A click during those steps changes nothing; one during the fade-out
    // or the wait after it brings the next picture at once.
    if (simple.FStage >= 1 && simple.FStage <= 3) {
      // The last fifth of the hold is left to run, so a picture is always seen whole for a moment.
      if (simple.FStage == 3 && simple.FTimeCounter >= 9.6) return;
      simple.FStage = 3;
      simple.FTimeCounter = 9.6;
      simple.WriteAlpha(255);
    } else if (simple.FStage == 4 || simple.FStage == 5) {
      simple.WriteAlpha(0);
      simple.FStage = 6;
    }
  }
  if (SplashLogo == nullptr) return;
  TKestromLogotip& logo = *SplashLogo;
  auto alpha = [](TSS_ElementSprite* layer, int32_t value) {
    if (layer != nullptr) layer->WriteAlpha(value);
  };
  // This puts up the finished logo as the end of StageChain leaves it, apart from small
  // differences in alpha, and lets it stand for the full wait of stage 8. While the simple splash
  // runs, the logo is in stage 0 and neither branch applies.
  if (logo.FStage >= 1 && logo.FStage <= 7) {
    logo.FTimeCounter = 0.0;
    logo.FStage = 8;
    logo.WriteAlpha(255);
    alpha(logo.FBoxLighted, 0);
    alpha(logo.FBox, 255);
    alpha(logo.FBoxBlured_1, 0);
    alpha(logo.FBoxBlured_2, 0);
    alpha(logo.FBoxBlured_3, 0);
    alpha(logo.FBoxBlured_4, 0);
    alpha(logo.FK, 255);
    if (logo.FGD != nullptr) {
      ScaleAboutRest(*logo.FGD, 1.0f, 1.0f);
      logo.FGD->WriteAlpha(255);
    }
    if (logo.FEstrom != nullptr) {
      logo.FEstrom->SetPos(logo.FEstrom->FStartPos.x + 41.0f, logo.FEstrom->FStartPos.y + 49.0f);
      logo.FEstrom->WriteAlpha(255);
    }
    alpha(logo.FLabs, 255);
    logo.KillMaskEffects();
    logo.FColorCounter = 1.0;
    logo.ApplyTint();
    // StageFadeOut starts the background's fade only from motion stage 0 and counts from this
    // counter, so both must be 0 here.
    logo.FMotionStage = 0;
    logo.FMotionCounter = 0.0;
    if (logo.FBox != nullptr) logo.FBox->FMotionCounter = 0.0;
  } else if (logo.FStage == 8 || logo.FStage == 9) {
    // A click on the finished logo goes straight to the fade-out, passing over the launch of the
    // second effect in stage 9. From stage 10 on a click has no effect.
    logo.FStage = 10;
    logo.KillMaskEffects();
    for (TSS_ElementSprite* layer : {logo.FBox, logo.FK, logo.FEstrom, logo.FLabs, logo.FGD})
      if (layer != nullptr) layer->FMotionCounter = 0.0;
  }
}

void RegisterSplashScreen(TSceneTable& table) {
  table.SwitchSplashScreen = SwitchSplashScreen;
  table.SkipSplash = SkipSplash;
}

// The sprite pointers are only dropped here; nothing is marked dead. The names and the scan flag
// are cleared together so that a new scan starts from an empty list.
void ResetSplashScreen() {
  ExternalSplashNames.clear();
  SplashList.clear();
  SimpleSplash = nullptr;
  SplashLogo = nullptr;
  SplashFolderScanned = false;
}

}  // namespace orvane
