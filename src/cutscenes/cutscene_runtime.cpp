// The cut-scene runtime: scene lifecycle, the frame around every scene's rules, the skip and the hand-over.
#include "cutscenes/cutscene_runtime.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cutscenes/transform_templates.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/cursor_mode.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/scene_transitions.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"

namespace orvane {

// Runs a cut-scene video from script tables: CreateVideo builds the first scene and the two
// full-screen overlays, then each UpdateVideo advances the clock, fades an opening scene in,
// applies the scene's rules and tests its closing condition. Closing either builds the next scene
// or asks for the change to the game or the credits, as do the skip routines. The clock, stage and
// scene index below are shared by all of this and by the scripts' own callbacks. SceneEngine must
// exist before anything is built, and a scene's objects must be cleared before the next is added.
double VideoTimeCounter = 0.0;
// Restarts with every scene built, whereas VideoTimeCounter restarts when an opening fade ends or
// a closing one hands over.
double VideoTimeCounter2 = 0.0;
// BuildVideoScene leaves this one running, so it can time something that spans scenes.
double VideoTimeCounter3 = 0.0;
int32_t VideoSceneStage = 0;
uint8_t VideoKind = 0;
int32_t VideoSceneIndex = 0;
float VideoMotionFactor = 0.0f;
// Borrowed pointers to sprites living in SceneEngine. An object's position in its list is the
// number scripts use for it, so entries are appended and cleared together, not removed singly.
std::vector<TVideoSimpleObject*> VideoSimpleObjects;
std::vector<TVideoTransformObject*> VideoTransformObjects;
std::vector<TVideoParticleObject*> VideoParticleObjects;
TGrainFxSprite* VideoGrain = nullptr;
TVideoBlackFadeSprite* VideoBlackFade = nullptr;
bool VideoOpeningFade = false;

namespace {

constexpr uint8_t kStateCutScene = 13;
constexpr double kVideoChangeSpeed = 1.75;
// At 0.1 per update this is about 50 updates. From the second scene on the lock does not apply.
constexpr double kSkipLockedUntil = 5.0;  // clock units of a video's first scene
constexpr float kOverlayFull = 255.0f;
constexpr int32_t kGrainZ = 9000;
constexpr int32_t kGrainAlpha = 25;
// Above the grain's 9000, so a full black covers the grain as well.
constexpr int32_t kBlackFadeZ = 10001;
constexpr float kOpeningStep = 10.0f;

std::array<std::span<const TVideoSceneScript>, 2> Scripts;

// Null for an unknown video, an empty script table or an index past the last scene. Callers then
// build or run nothing, so advancing beyond the final scene leaves the video idle.
const TVideoSceneScript* CurrentScript() {
  if (VideoKind > 1) return nullptr;
  const auto scenes = Scripts[VideoKind];
  if (VideoSceneIndex < 0 || static_cast<size_t>(VideoSceneIndex) >= scenes.size()) return nullptr;
  return &scenes[static_cast<size_t>(VideoSceneIndex)];
}

// FRealAlpha holds the exact level and the sprite gets the rounded one. A fractional fade step
// therefore adds up instead of being rounded away each tick.
void WriteOverlayAlpha() {
  if (VideoBlackFade != nullptr) VideoBlackFade->WriteAlpha(RoundEven(VideoBlackFade->FRealAlpha));
}

// Works on a copy, so the shared template keeps its own radii: 4 becomes 6 here. New objects get
// these enlarged radii, while CopyVideoTemplate writes the template's values as they stand.
TTransformInfoClass Scaled(const TTransformInfoClass& Template) {
  TTransformInfoClass out = Template;
  for (TTransformInfo& corner : out) {
    corner.RadiusX *= 1.5;
    corner.RadiusY *= 1.5;
  }
  return out;
}

// The engine's coarse window test reads a sprite's logical size, 64 x 64 from its constructor. A scene's
// wide layers start far left of or above the screen (the panorama at -1803, a roof in its overshoot), so
// the size is the picture's pattern size times the build scale (never less than the pattern): 0 without
// a picture, which draws nothing anyway.
int32_t LogicalSize(int32_t PatternSize, float Scale) {
  // A pattern 101 wide gives 152 at scale 1.5 and stays 101 at scale 0.5.
  return static_cast<int32_t>(std::ceil(static_cast<float>(PatternSize) * std::max(1.0f, Scale)));
}

// The image name goes in first because the logical size below is read from the picture's pattern.
// FStartPos becomes the rest position from which the Rig rules measure.
template <class T>
void SetUpObject(T* object, std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale) {
  object->WriteImageName(Name);
  object->WriteX(Pos.x);
  object->WriteY(Pos.y);
  object->FStartPos = TPoint2{object->X(), object->Y()};
  object->WriteZ(Z);
  object->SetScaleX(Scale.x);
  object->SetScaleY(Scale.y);
  object->SetWidth(LogicalSize(object->PatternWidth(), Scale.x));
  object->SetHeight(LogicalSize(object->PatternHeight(), Scale.y));
  object->FMotionSpeed = TPoint2{};
  object->FOffSet = TPoint2{};
  object->FMotionStage = 0;
  object->FMotionCounter = 0.0f;
}

bool NoEngine(std::string_view Name) {
  if (SceneEngine != nullptr) return false;
  Log("Cut-scene object \"" + std::string(Name) + "\" has no scene engine");
  return true;
}

// Applies the rules in table order, and each placement takes effect at once. A rule that reads a
// body must therefore come after the rule that moves it, or the part trails by a tick.
void RunRules(const TVideoSceneScript& script) {
  // A stage set by a rule first runs in the next tick: every rule of a tick sees the stage it began with.
  const int32_t stage = VideoSceneStage;
  for (const TVideoRule& rule : script.Rules) {
    // Both ends of the stage range are included.
    if (stage < rule.StageMin || stage > rule.StageMax) continue;
    switch (rule.Kind) {
      case TVideoRuleKind::Rig: {
        TVideoTransformObject& body = VT(rule.Body);
        // The offset is read once per rule, so all parts of the rule share it within a tick.
        const float p = rule.Offset != nullptr ? rule.Offset() : 0.0f;
        for (int32_t i = rule.First; i <= rule.Last; ++i) {
          TVideoTransformObject& part = VT(i);
          float x = part.X();
          float y = part.Y();
          // The part follows the body's corner displacement scaled by K about the pivot p. With
          // displacement 10, K 0.5 and p 2 the part stands 0.5 * 8 + 2 = 6 from its start; with K
          // 1 the pivot cancels out. Measuring from FStartPos rather than the current position
          // keeps errors from building up.
          if (rule.Axes & kAxisX) x = part.FStartPos.x + rule.K * (DispX(body, rule.Corner) - p) + p;
          if (rule.Axes & kAxisY) y = part.FStartPos.y + rule.K * (DispY(body, rule.Corner) - p) + p;
          PlaceVideoObject(part, x, y);
        }
        break;
      }
      case TVideoRuleKind::Attach: {
        const TVideoTransformObject& body = VT(rule.Body);
        // Here First is the single follower, pinned to the body's position plus a fixed offset;
        // the body's corners play no part.
        PlaceVideoObject(VT(rule.First), body.X() + rule.DX, body.Y() + rule.DY);
        break;
      }
      case TVideoRuleKind::Custom:
        if (rule.Fn != nullptr) rule.Fn();
        break;
    }
  }
}

// Runs last in a tick, so the end condition sees what the rules have just done. A scene without an
// end condition is not closed from here.
void RunClosing(const TVideoSceneScript& script) {
  if (script.EndCondition == nullptr || !script.EndCondition()) return;
  if (script.End == TVideoSceneEnd::ChangeAtEnd) {
    // Set again on each tick the condition holds, while StartVideoEndChange ignores the repeats
    // once a change is under way.
    if (script.EndStage >= 0) VideoSceneStage = script.EndStage;
    StartVideoEndChange();
    return;
  }
  if (VideoBlackFade == nullptr) return;
  VideoBlackFade->SetVisible(true);
  if (VideoBlackFade->FRealAlpha < kOverlayFull) {
    VideoBlackFade->FRealAlpha += script.ClosingStep;
    if (VideoBlackFade->FRealAlpha >= kOverlayFull) {
      VideoBlackFade->FRealAlpha = kOverlayFull;
      if (script.End == TVideoSceneEnd::ChangeAtBlack) {
        // Only in the tick black is first reached: later ticks skip this branch, so the change starts once.
        StartVideoEndChange();
      } else {
        // Without this reset the overlay enters the next scene at its full 255, and that scene's
        // opening fade has to take it down.
        if (script.ResetOverlayToZero) {
          VideoBlackFade->FRealAlpha = 0.0f;
          VideoBlackFade->SetVisible(false);
        }
        // Clock and stage are reset before the build, so a value set by the next scene's Prepare
        // survives. Clearing the lists first makes the new objects count from 0 again, as the
        // script's indices expect.
        VideoTimeCounter = 0.0;
        VideoSceneStage = 0;
        ClearVideoObjects();
        BuildVideoScene(VideoKind, VideoSceneIndex + 1);
      }
    }
  }
  WriteOverlayAlpha();
}

}  // namespace

// ----- Sprite classes -----

TVideoSimpleObject::TVideoSimpleObject(TSprite* AParent) : TAnimatedSprite(AParent) {}

// The speed is in pixels per call and is not multiplied by MoveCount: a speed of 2 covers 20
// pixels in ten calls.
void TVideoSimpleObject::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (FMotionSpeed.x != 0.0f || FMotionSpeed.y != 0.0f) {
    WriteX(X() + FMotionSpeed.x);
    WriteY(Y() + FMotionSpeed.y);
  }
}

TVideoTransformObject::TVideoTransformObject(TSprite* AParent) : TTransformObjectSprite(AParent) {}

void TVideoTransformObject::DoMove(float MoveCount) { TTransformObjectSprite::DoMove(MoveCount); }

TVideoParticleObject::TVideoParticleObject(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TVideoParticleObject::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || FFX == nullptr) return;
  // The particle manager may have ended the system on its own, so the pointer is checked with it
  // before each use and dropped once the system is gone.
  if (!ParticleManager.IsPSAlive(FFX)) {
    FFX = nullptr;
    return;
  }
  FFX->Update(FUpdateFxSpeed);
}

// Draws the system by hand at this sprite's turn in the drawing, shifted by the negated view
// position. A finished system is skipped here, and the next DoMove clears the pointer.
void TVideoParticleObject::DoDraw() {
  if (FFX == nullptr || !ParticleManager.IsPSAlive(FFX) || SceneEngine == nullptr) return;
  FFX->Render(-SceneEngine->ViewX(), -SceneEngine->ViewY());
}

// ----- Scripts -----

void SetVideoScripts(uint8_t Video, std::span<const TVideoSceneScript> Scenes) {
  // Keeps a view of the table, not a copy: the caller's array must outlive every video played from
  // it.
  if (Video > 1) return;
  Scripts[Video] = Scenes;
}

std::span<const TVideoSceneScript> VideoScripts(uint8_t Video) {
  if (Video > 1) return {};
  return Scripts[Video];
}

// ----- Lifecycle -----

void VideoScene(TKM_Message Msg, int32_t Video) {
  if (Msg == msg_Create) {
    Log("Creating video " + std::to_string(Video) + "...");
    GameState = kStateCutScene;
    // Any number other than 1 plays video 0.
    VideoKind = static_cast<uint8_t>(Video == 1 ? 1 : 0);
    // Slot 0 of VideoLoaded is needed by both videos, slot 1 or 2 by video 0 or 1. The video
    // starts here when both are loaded or when LoadVideoResources returns false; on true this
    // branch starts nothing.
    const size_t own = VideoKind + 1u;
    if (VideoLoaded[0] && VideoLoaded[own]) {
      StartVideo();
    } else if (!LoadVideoResources(static_cast<int32_t>(own))) {
      StartVideo();
    }
  } else if (Msg == msg_Destroy) {
    Log("Destroying video...");
    // Stops the sounds of both videos, whichever one was playing, so a skipped scene's sound does
    // not run on.
    for (const int32_t sound : {sfx_intro_1, sfx_intro_3, sfx_intro_4, sfx_intro_5, sfx_outro_1, sfx_outro_2,
                                sfx_outro_3, sfx_outro_4})
      SoundFxCommand(msg_Stop, sound, false, GameOptions.SoundFxVolume, 1.0f);
    KillVideo();
    UpdateScreenScale(DisplaySize.x, DisplaySize.y, false);
    ApplyScreenOffsetToEngines();
    // Set before the save so that the stored profile carries it.
    Player.GameWasStarted = true;
    (void)SaveProfile();
    SetCursorMode(0);
  }
}

// The destroy branch of VideoScene undoes this: it passes false to UpdateScreenScale and puts the
// cursor back to mode 0.
void StartVideo() {
  UpdateScreenScale(DisplaySize.x, DisplaySize.y, true);
  ApplyScreenOffsetToEngines();
  CreateVideo(VideoKind);
  SetCursorMode(1);
}

void CreateVideo(uint8_t Video) {
  VideoTimeCounter = 0.0;
  VideoTimeCounter2 = 0.0;
  VideoTimeCounter3 = 0.0;
  VideoSceneStage = 0;
  VideoKind = Video;
  // The first scene is built before the overlays exist, so after KillVideo or a reset its Prepare
  // finds VideoBlackFade null.
  BuildVideoScene(Video, 0);
  if (SceneEngine == nullptr) return;

  // The grain and the black overlay stay out of the object lists. ClearVideoObjects thus leaves
  // them standing from scene to scene, and KillVideo retires them.
  VideoGrain = CreateSprite<TGrainFxSprite>(SceneEngine);
  VideoGrain->WriteImageName("Grain.image");
  VideoGrain->SetPos(0.0f, 0.0f);
  VideoGrain->WriteZ(kGrainZ);
  VideoGrain->WriteAlpha(kGrainAlpha);
  VideoGrain->SetEffect(beAdd);
  VideoGrain->SetSpeed(TPoint2{-0.1f, 0.1f});
  VideoGrain->SetRenderSize(TPoint{1920, 1080});
  VideoGrain->SetVisible(true);

  VideoBlackFade = CreateSprite<TVideoBlackFadeSprite>(SceneEngine);
  VideoBlackFade->WriteImageName("blackpixel.image");
  VideoBlackFade->SetPos(0.0f, 0.0f);
  VideoBlackFade->WriteZ(kBlackFadeZ);
  VideoBlackFade->FRealAlpha = 0.0f;
  VideoBlackFade->WriteAlpha(0);
  // Hidden at alpha 0 until a closing fade shows it. An opening fade asked for by the first scene
  // is therefore dropped at the first update.
  VideoBlackFade->SetVisible(false);
  VideoBlackFade->SetScaleX(1930.0f);
  VideoBlackFade->SetScaleY(1090.0f);
}

// Does not clear the previous scene or reset VideoTimeCounter and the stage; the caller does that
// first.
void BuildVideoScene(uint8_t Video, int32_t Scene) {
  VideoTimeCounter2 = 0.0;
  // Index and kind must be set before CurrentScript, which looks the scene up by them.
  VideoSceneIndex = Scene;
  VideoKind = Video;
  const TVideoSceneScript* script = CurrentScript();
  if (script == nullptr) return;
  AddVideoGroup(script->Build);
  // Sound points to the variable holding the sound's number and is read at this moment, so a
  // number assigned after the table was set up still counts.
  if (script->Sound != nullptr)
    SoundFxCommand(msg_Start, *script->Sound, false, GameOptions.SoundFxVolume, 1.0f);
  VideoOpeningFade = script->OpeningFade;
  // Last, because Prepare may reach the objects just added through VT and VS.
  if (script->Prepare != nullptr) script->Prepare();
}

// Lowers the black by 10 a tick. From 255 it stands at 5 after 25 ticks, and the 26th ends the
// fade.
void RunVideoOpeningFade() {
  if (!VideoOpeningFade) return;
  if (VideoBlackFade == nullptr || !VideoBlackFade->Visible() || VideoBlackFade->FRealAlpha <= 0.0f) {
    VideoOpeningFade = false;
    return;
  }
  VideoBlackFade->FRealAlpha -= kOpeningStep;
  if (VideoBlackFade->FRealAlpha <= 0.0f) {
    VideoBlackFade->FRealAlpha = 0.0f;
    VideoBlackFade->SetVisible(false);
    // The scene's clock starts from the fully visible picture; the rules of this same tick already
    // read 0.
    VideoTimeCounter = 0.0;
    VideoOpeningFade = false;
  }
  WriteOverlayAlpha();
}

// Order matters: the fade may zero the clock before the rules read it, and the closing test comes
// after both.
void UpdateVideo() {
  VideoTimeCounter += 0.1;
  const TVideoSceneScript* script = CurrentScript();
  if (script == nullptr) return;
  RunVideoOpeningFade();
  RunRules(*script);
  RunClosing(*script);
}

// Empties the lists together with marking the sprites dead, so no pointer outlasts the engine's
// purge.
void ClearVideoObjects() {
  // Dead sprites are still drawn once before the purge; hidden they cannot flash over the next scene.
  for (TVideoSimpleObject* object : VideoSimpleObjects) {
    object->SetVisible(false);
    object->Dead();
  }
  for (TVideoTransformObject* object : VideoTransformObjects) {
    object->SetVisible(false);
    object->Dead();
  }
  for (TVideoParticleObject* object : VideoParticleObjects) {
    // The sprite does not take its particle system along when it dies, so a living one is killed
    // here. Clearing FFX keeps a last DoMove or DoDraw from touching it.
    if (object->FFX != nullptr && ParticleManager.IsPSAlive(object->FFX)) object->FFX->Kill();
    object->FFX = nullptr;
    object->SetVisible(false);
    object->Dead();
  }
  VideoSimpleObjects.clear();
  VideoTransformObjects.clear();
  VideoParticleObjects.clear();
}

// The overlay pointers become null because the fades test them. A second call finds nothing left
// to do.
void KillVideo() {
  if (VideoGrain != nullptr) VideoGrain->Dead();
  if (VideoBlackFade != nullptr) VideoBlackFade->Dead();
  VideoGrain = nullptr;
  VideoBlackFade = nullptr;
  ClearVideoObjects();
}

// The closing rules, a click and the escape may all ask for the change; the first one wins.
void StartVideoEndChange() {
  if (IsChangingScene()) return;
  StartChangeScene(VideoKind == kVideoIntro ? fl_video_GoTo_Game : fl_video_GoTo_Credits, kVideoChangeSpeed);
}

namespace {
// The clock restarts in later scenes, hence the separate test of the index: scene 1 can be skipped
// even at clock 0.
bool SkipAllowed() {
  return (VideoTimeCounter > kSkipLockedUntil || VideoSceneIndex > 0) && !IsChangingScene();
}
}  // namespace

void SkipVideo() {
  if (!SkipAllowed() || !MouseClicked) return;
  // The click is used up so that it does not act again after the skip. One made while skipping is
  // locked is left set.
  MouseClicked = false;
  StartVideoEndChange();
}

void VideoEscape() {
  if (!SkipAllowed()) return;
  StartVideoEndChange();
}

// ----- Add routines -----

TVideoSimpleObject* AddVideoSimpleObject(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                         int32_t DrawMode, TBlendingEffect Effect) {
  if (NoEngine(Name)) return nullptr;
  auto* object = CreateSprite<TVideoSimpleObject>(SceneEngine);
  // Taken before the push, so FIndex equals the object's place in the list and the number VS
  // accepts.
  object->FIndex = static_cast<int32_t>(VideoSimpleObjects.size());
  VideoSimpleObjects.push_back(object);
  SetUpObject(object, Name, Pos, Z, Scale);
  object->WriteDrawMode(DrawMode);
  object->SetEffect(Effect);
  return object;
}

TVideoSimpleObject* AddVideoSimpleObjectWithSpeed(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                                  int32_t DrawMode, TBlendingEffect Effect, TPoint2 Speed) {
  TVideoSimpleObject* object = AddVideoSimpleObject(Name, Pos, Z, Scale, DrawMode, Effect);
  if (object != nullptr) object->FMotionSpeed = Speed;
  return object;
}

TVideoSimpleObject* AddVideoAnimatedObject(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                           int32_t DrawMode, TBlendingEffect Effect, TPoint2 Speed,
                                           int32_t AnimCount, float AnimSpeed, TAnimPlayMode PlayMode) {
  TVideoSimpleObject* object = AddVideoSimpleObjectWithSpeed(Name, Pos, Z, Scale, DrawMode, Effect, Speed);
  if (object == nullptr) return nullptr;
  object->SetAnimCount(AnimCount);
  object->SetAnimSpeed(AnimSpeed);
  object->SetAnimPlayMode(PlayMode);
  // Loops whatever play mode is given.
  object->SetAnimLooped(true);
  object->SetDoAnimate(true);
  return object;
}

// Returns null without a scene engine. The index counts transform objects separately from simple
// ones and is the number VT takes.
TVideoTransformObject* AddVideoTransformObject(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                               const TTransformInfoClass& Template) {
  if (NoEngine(Name)) return nullptr;
  auto* object = CreateSprite<TVideoTransformObject>(SceneEngine);
  object->FIndex = static_cast<int32_t>(VideoTransformObjects.size());
  VideoTransformObjects.push_back(object);
  SetUpObject(object, Name, Pos, Z, Scale);
  object->WriteDrawMode(3);
  object->FTransformInfo = Scaled(Template);
  // Without its picture the size reads 0 and the corners collapse onto the position: nothing draws.
  object->Calculate4Coords();
  // Stored as x, y pairs for corners 1 to 4, the layout DispX and DispY index into. They must be
  // taken after Calculate4Coords, as they are the zero point of all later displacements.
  object->FStartCoords = {object->X1(), object->Y1(), object->X2(), object->Y2(),
                          object->X3(), object->Y3(), object->X4(), object->Y4()};
  object->FPrevPos = object->FStartPos;
  object->FMotionStage = 0;
  return object;
}

TVideoTransformObject* AddVideoManualTransformObject(std::string_view Name, TPoint2 Pos, int32_t Z,
                                                     TPoint2 Scale, const TTransformInfoClass& Template,
                                                     bool Manual) {
  TVideoTransformObject* object = AddVideoTransformObject(Name, Pos, Z, Scale, Template);
  // Set after the base routine has calculated the starting corners. From then on PlaceVideoObject
  // recalculates the corners of a manual object, or SetVideoCorners writes them.
  if (object != nullptr) object->SetManualCalculate(Manual);
  return object;
}

TVideoParticleObject* AddVideoParticleObject(std::string_view XmlName, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                             float UpdateSpeed, int32_t PrewarmCount) {
  if (NoEngine(XmlName)) return nullptr;
  auto* object = CreateSprite<TVideoParticleObject>(SceneEngine);
  object->FIndex = static_cast<int32_t>(VideoParticleObjects.size());
  VideoParticleObjects.push_back(object);
  object->SetPos(Pos.x, Pos.y);
  object->WriteZ(Z);
  object->SetScaleX(Scale.x);
  object->SetScaleY(Scale.y);
  object->FStartPos = Pos;
  object->FUpdateFxSpeed = UpdateSpeed;
  const float zoom = SceneEngine->Zoom();
  // The sprite keeps scene coordinates while the system is launched in zoomed ones: at zoom 0.5,
  // (200, 100) launches at (100, 50).
  object->FFX = ParticleManager.Launch(XmlName, TPoint2{Pos.x * zoom, Pos.y * zoom});
  // The object stays listed without a system, so the indices of later particle objects do not
  // shift.
  if (object->FFX == nullptr) return object;
  object->FFX->SetManualRender(true);
  (void)object->FFX->ParseEmittersRecord(XmlName, Archives.Particles_1);
  // Advances the effect before its first drawing, so that it appears already running. The emitters
  // have to be parsed by then.
  for (int32_t i = 0; i < PrewarmCount; ++i) object->FFX->Update(UpdateSpeed);
  return object;
}

// Row order within each kind sets the indices scripts use: rows Transform, Simple, Transform yield
// transform objects 0 and 1 and simple object 0. Inserting a row renumbers the later ones of its
// kind.
void AddVideoGroup(const TVideoObjectGroup& Group) {
  std::string name;
  for (const TVideoObjectRow& row : Group.Rows) {
    const TPoint2 pos{row.X, row.Y};
    // A ScaleY of 0 means the same scale on both axes.
    const TPoint2 scale{row.Scale, row.ScaleY != 0.0f ? row.ScaleY : row.Scale};
    // Particle rows use Part as the effect's name, without prefix or suffix, and skip the hidden
    // and alpha flags below.
    if (row.Kind == TVideoObjectKind::Particle) {
      (void)AddVideoParticleObject(row.Part, pos, row.Z, scale, VideoParticleUpdateSpeed, row.Prewarm);
      continue;
    }
    name.assign(Group.Prefix).append(row.Part).append(".image");
    TSpriteEx* sprite = nullptr;
    switch (row.Kind) {
      case TVideoObjectKind::Transform:
      case TVideoObjectKind::ManualTransform:
        sprite = AddVideoManualTransformObject(name, pos, row.Z, scale, VideoTemplate(row.Template),
                                               row.Kind == TVideoObjectKind::ManualTransform);
        break;
      case TVideoObjectKind::Simple:
        sprite = AddVideoSimpleObjectWithSpeed(name, pos, row.Z, scale, (row.Flags & kRowRotated) ? 1 : 0,
                                               (row.Flags & kRowAdd) ? beAdd : beNormal,
                                               TPoint2{row.SpeedX, row.SpeedY});
        break;
      case TVideoObjectKind::Animated:
        sprite = AddVideoAnimatedObject(name, pos, row.Z, scale, (row.Flags & kRowRotated) ? 1 : 0,
                                        (row.Flags & kRowAdd) ? beAdd : beNormal, TPoint2{row.SpeedX, row.SpeedY},
                                        row.AnimCount, row.AnimSpeed, pmForward);
        break;
      case TVideoObjectKind::Particle:
        break;
    }
    if (sprite == nullptr) continue;
    if (row.Flags & kRowHidden) sprite->SetVisible(false);
    if (row.Flags & kRowAlpha0) sprite->WriteAlpha(0);
  }
}

// ----- Helpers -----

TVideoTransformObject& VT(int32_t Index) {
  if (Index >= 0 && static_cast<size_t>(Index) < VideoTransformObjects.size())
    return *VideoTransformObjects[static_cast<size_t>(Index)];
  static TVideoTransformObject standIn(nullptr);
  static bool logged = false;
  if (!logged) Log("Cut-scene script asks for transform object " + std::to_string(Index) + ", which does not exist");
  logged = true;
  return standIn;
}

// Like VT, but over the simple objects and with its own spare object and log flag.
TVideoSimpleObject& VS(int32_t Index) {
  if (Index >= 0 && static_cast<size_t>(Index) < VideoSimpleObjects.size())
    return *VideoSimpleObjects[static_cast<size_t>(Index)];
  static TVideoSimpleObject standIn(nullptr);
  static bool logged = false;
  if (!logged) Log("Cut-scene script asks for simple object " + std::to_string(Index) + ", which does not exist");
  logged = true;
  return standIn;
}

// Corners count from 1, and any number outside 1 to 3 reads the fourth.
float CornerX(const TVideoTransformObject& Object, int32_t Corner) {
  switch (Corner) {
    case 1: return Object.X1();
    case 2: return Object.X2();
    case 3: return Object.X3();
    default: return Object.X4();
  }
}

float CornerY(const TVideoTransformObject& Object, int32_t Corner) {
  switch (Corner) {
    case 1: return Object.Y1();
    case 2: return Object.Y2();
    case 3: return Object.Y3();
    default: return Object.Y4();
  }
}

// How far a corner has moved since the object was added. The number is clamped first, so 0 means
// corner 1 here but corner 4 in CornerX. Corner 3 gives c = 2 and reads slot 4, its starting x;
// DispY takes slot 5.
float DispX(const TVideoTransformObject& Object, int32_t Corner) {
  const int32_t c = std::clamp(Corner, 1, 4) - 1;
  return CornerX(Object, c + 1) - Object.FStartCoords[static_cast<size_t>(2 * c)];
}

float DispY(const TVideoTransformObject& Object, int32_t Corner) {
  const int32_t c = std::clamp(Corner, 1, 4) - 1;
  return CornerY(Object, c + 1) - Object.FStartCoords[static_cast<size_t>(2 * c + 1)];
}

void SetVideoAlpha(TSpriteEx& Sprite, double Value) {
  // Clamping lets a script's curve overshoot: -3 gives 0 and 300 gives 255.
  Sprite.WriteAlpha(std::clamp(RoundEven(Value), 0, 255));
}

void PlaceVideoObject(TVideoTransformObject& Object, float X, float Y) {
  Object.WriteX(X);
  Object.WriteY(Y);
  // A manual object's corners must follow at once, because later rules in the same tick may read
  // them through DispX and DispY.
  if (Object.ManualCalculate()) Object.Calculate4Coords();
}

void CopyVideoTemplate(TVideoTransformObject& Object, int32_t Template) {
  Object.FTransformInfo = VideoTemplate(Template);
}

// Leaves the object's X and Y untouched. A later PlaceVideoObject on a manual object calculates
// the corners anew and replaces these.
void SetVideoCorners(TVideoTransformObject& Object, float X1, float Y1, float X2, float Y2, float X3, float Y3,
                     float X4, float Y4) {
  Object.SetX1(X1);
  Object.SetY1(Y1);
  Object.SetX2(X2);
  Object.SetY2(Y2);
  Object.SetX3(X3);
  Object.SetY3(Y3);
  Object.SetX4(X4);
  Object.SetY4(Y4);
}

float VideoCurveAngle(TPoint2 NewPoint, TPoint2 PreviousPoint, double A, double B, float Current) {
  // A cat at rest has no heading: 0 / 0 would pick an arbitrary one and snap the picture round.
  if (NewPoint.x == PreviousPoint.x && NewPoint.y == PreviousPoint.y) return Current;
  // B is the divisor below, so 0 keeps the current angle.
  if (B == 0.0) return Current;
  const double h = AngleBetween(NewPoint.x, NewPoint.y, PreviousPoint.x, PreviousPoint.y);
  // 1.40625 is 360 / 256, which turns degrees into 256ths of a turn. With h 90, A 0 and B 2: 270 /
  // 1.40625 = 192, halved to 96.
  return static_cast<float>((RoundEven(h + 180.0) / 1.40625 + A) / B);
}

// Forgets the sprites without marking them dead or killing their particle systems; KillVideo does
// that. The registered scripts are kept.
void ResetCutsceneRuntime() {
  VideoTimeCounter = 0.0;
  VideoTimeCounter2 = 0.0;
  VideoTimeCounter3 = 0.0;
  VideoSceneStage = 0;
  VideoKind = 0;
  VideoSceneIndex = 0;
  VideoMotionFactor = 0.0f;
  VideoSimpleObjects.clear();
  VideoTransformObjects.clear();
  VideoParticleObjects.clear();
  VideoGrain = nullptr;
  VideoBlackFade = nullptr;
  VideoOpeningFade = false;
}

}  // namespace orvane
