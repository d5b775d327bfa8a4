// The cut-scene runtime: the intro and the outro are scripts of layered, wobbling pictures in the scene
// engine, with a film grain, a black overlay for the fades between scenes, one sound per scene, and a
// skip that leads on to the first level or to the credits.
//
// A scene is data: a table of object rows that its builder appends in order (the index of a row among the
// rows of its kind is the object's index in the script), a table of standing rules run every tick, and a
// frame row (opening fade, closing step, end condition, what follows). Motions that no rule kind covers
// are small named functions of the scene module, called through a Custom rule.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "engine/sprites/transform_object_sprite.h"

namespace orvane {

class TXParticleSystem;

// ----- Sprite classes -----

// The scrolling film grain over the whole picture; it draws and scrolls as its parent does.
class TGrainFxSprite : public TTextureOffsetSprite {
 public:
  using TTextureOffsetSprite::TTextureOffsetSprite;
};

// The black overlay of the fades between scenes. FRealAlpha is the fade level 0..255; the runtime writes
// its rounded value into Alpha.
class TVideoBlackFadeSprite : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  float FRealAlpha = 0.0f;
};

// A plain (draw mode 0) or rotated (draw mode 1) picture of a scene. Owned by the scene engine; the
// runtime's list holds it until ClearVideoObjects marks it dead.
class TVideoSimpleObject : public TAnimatedSprite {
 public:
  explicit TVideoSimpleObject(TSprite* AParent);
  // The animation step, then the drift FMotionSpeed once per call (not scaled by MoveCount).
  void DoMove(float MoveCount) override;

  int32_t FIndex = 0;
  float FMotionCounter = 0.0f;
  int32_t FMotionStage = 0;
  TPoint2 FMotionSpeed;
  TPoint2 FStartPos;
  TPoint2 FOffSet;  // the previous curve point of a curve flight
  TPoint2 FStart, FCenter, FTarget;
  float FMoveTime = 0.0f;
};

// A wobbling free-quad picture of a scene (draw mode 3).
class TVideoTransformObject : public TTransformObjectSprite {
 public:
  explicit TVideoTransformObject(TSprite* AParent);
  // The transform sprite's step only (animation, and the wobble unless manual).
  void DoMove(float MoveCount) override;

  int32_t FIndex = 0;
  float FMotionCounter = 0.0f;
  int32_t FMotionStage = 0;
  TPoint2 FMotionSpeed;
  TPoint2 FStartPos;
  TPoint2 FOffSet;
  // The eight corner values X1, Y1 .. X4, Y4 right after creation: the rest pose of the wobble.
  std::array<float, 8> FStartCoords{};
  // The position of the previous tick, for the breathing and swapping rules (kept apart from FOffSet).
  TPoint2 FPrevPos;
};

// A particle effect drawn in its sprite's Z order. It owns its system and kills it before it dies.
class TVideoParticleObject : public TAnimatedSprite {
 public:
  explicit TVideoParticleObject(TSprite* AParent);
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  int32_t FIndex = 0;
  TPoint2 FMotionSpeed;
  TPoint2 FStartPos;
  TXParticleSystem* FFX = nullptr;
  float FUpdateFxSpeed = 0.0f;
};

// ----- Module state -----

inline constexpr uint8_t kVideoIntro = 0;
inline constexpr uint8_t kVideoOutro = 1;
inline constexpr float VideoParticleUpdateSpeed = 0.01f;
inline constexpr int32_t kVideoTemplateRigid = 132;

extern double VideoTimeCounter;   // the scene clock, +0.1 per tick
extern double VideoTimeCounter2;  // script value 1
extern double VideoTimeCounter3;  // script value 2
extern int32_t VideoSceneStage;
extern uint8_t VideoKind;
extern int32_t VideoSceneIndex;
extern float VideoMotionFactor;
// The running scene's objects in creation order. The sprites belong to the scene engine.
extern std::vector<TVideoSimpleObject*> VideoSimpleObjects;
extern std::vector<TVideoTransformObject*> VideoTransformObjects;
extern std::vector<TVideoParticleObject*> VideoParticleObjects;
extern TGrainFxSprite* VideoGrain;
extern TVideoBlackFadeSprite* VideoBlackFade;
// Set while the scene's opening fade runs; it clears when the overlay first reaches 0, so a closing fade
// is never undone by the opening rule. BuildVideoScene sets it from the scene's frame row.
extern bool VideoOpeningFade;

// ----- Scene tables -----

enum class TVideoObjectKind : uint8_t {
  Transform,        // a wobbling picture with its template
  ManualTransform,  // the same, but the script sets its corners (no wobble)
  Simple,           // a plain picture (with its drift, when SpeedX/SpeedY are set)
  Animated,         // a simple object playing its patterns in a loop (AnimCount, AnimSpeed)
  Particle,         // an effect: Part is the effect's record name, Prewarm its warm-up updates
};

// Row flags.
inline constexpr uint8_t kRowHidden = 1;   // built invisible
inline constexpr uint8_t kRowAlpha0 = 2;   // built with alpha 0
inline constexpr uint8_t kRowRotated = 4;  // simple objects: draw mode 1 (rotated about the centre by Angle)
inline constexpr uint8_t kRowAdd = 8;      // additive blending

// One object of a builder or of a group a script adds. Its picture is the group's prefix + Part + ".image"
// (a particle row names its effect record in full).
struct TVideoObjectRow {
  TVideoObjectKind Kind = TVideoObjectKind::Transform;
  const char* Part = "";
  float X = 0.0f;
  float Y = 0.0f;
  int32_t Z = 0;
  int32_t Template = kVideoTemplateRigid;
  float Scale = 1.5f;
  float ScaleY = 0.0f;  // 0: as Scale
  uint8_t Flags = 0;
  float SpeedX = 0.0f;  // drift per tick (simple and animated)
  float SpeedY = 0.0f;
  int32_t AnimCount = 0;  // animated: patterns in the loop
  float AnimSpeed = 0.0f;
  int32_t Prewarm = 0;  // particle: updates before the first draw
};

struct TVideoObjectGroup {
  const char* Prefix = "";
  std::span<const TVideoObjectRow> Rows;
};

// A standing rule, run every tick that begins with VideoSceneStage in StageMin..StageMax.
enum class TVideoRuleKind : uint8_t {
  // Rig follow by wobble: for each transform part First..Last, the chosen axes of its position :=
  // FStartPos + K x (the body's current corner - that corner in its FStartCoords). With Offset, the body is
  // also moved by a script offset p = Offset(): the part gets p + K x (displacement - p).
  Rig,
  // Rig attach: transform part First := transform body's position + (DX, DY).
  Attach,
  // A named motion of the scene module.
  Custom,
};
inline constexpr uint8_t kAxisX = 1;
inline constexpr uint8_t kAxisY = 2;

struct TVideoRule {
  TVideoRuleKind Kind = TVideoRuleKind::Custom;
  int32_t StageMin = 0;
  int32_t StageMax = 1000;
  int32_t First = 0;  // Rig and Attach: first (and last) transform part
  int32_t Last = 0;
  int32_t Body = 0;    // transform index of the body
  int32_t Corner = 2;  // 1..4
  uint8_t Axes = kAxisX | kAxisY;
  float K = 1.0f;
  float DX = 0.0f;  // Attach offsets
  float DY = 0.0f;
  void (*Fn)() = nullptr;  // Custom
  float (*Offset)() = nullptr;  // Rig: the body's script offset on the rig's axes
};

// What follows a scene's end.
enum class TVideoSceneEnd : uint8_t {
  NextScene,     // closing fade to 255, then the next scene of the video
  ChangeAtEnd,   // no closing fade: the scene change to the game or credits starts when the end holds
  ChangeAtBlack  // closing fade to 255; the scene change starts in the tick it reaches 255
};

// One scene: builder rows, the sound its builder starts, presets, standing rules and its frame.
struct TVideoSceneScript {
  TVideoObjectGroup Build;
  const int32_t* Sound = nullptr;  // the catalogue index global (sfx_intro_1 ...); nullptr: none
  void (*Prepare)() = nullptr;     // after the rows: script values and object fields preset
  std::span<const TVideoRule> Rules;
  bool OpeningFade = true;
  float ClosingStep = 10.0f;
  bool ResetOverlayToZero = false;  // the overlay goes back to 0 at black (a hard cut into the next)
  bool (*EndCondition)() = nullptr;
  TVideoSceneEnd End = TVideoSceneEnd::NextScene;
  int32_t EndStage = -1;  // ChangeAtEnd: VideoSceneStage := EndStage when the change starts (-1 none)
};

// The scenes of a video (0 intro, 1 outro), index = scene number. The span must outlive the run.
void SetVideoScripts(uint8_t Video, std::span<const TVideoSceneScript> Scenes);
[[nodiscard]] std::span<const TVideoSceneScript> VideoScripts(uint8_t Video);

// ----- Entry points -----

// msg_Create: game state 13 and the video starts (after its packs are loaded); msg_Destroy: the sounds
// stop, the video's sprites die, the normal screen returns, GameWasStarted is saved.
void VideoScene(TKM_Message Msg, int32_t Video);
void StartVideo();
void CreateVideo(uint8_t Video);
void BuildVideoScene(uint8_t Video, int32_t Scene);
// One tick of the running scene: the clock, the opening fade, the rules, the end and the closing fade.
void UpdateVideo();
void ClearVideoObjects();
void KillVideo();
// The click rule (needs and clears MouseClicked) and the Escape rule (no latch).
void SkipVideo();
void VideoEscape();
// The scene change that ends the video of VideoKind (to the game or to the credits), once: nothing while
// a scene change already runs.
void StartVideoEndChange();

// ----- Add routines (append to the lists; FIndex = the new index) -----

TVideoSimpleObject* AddVideoSimpleObject(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                         int32_t DrawMode, TBlendingEffect Effect);
TVideoSimpleObject* AddVideoSimpleObjectWithSpeed(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                                  int32_t DrawMode, TBlendingEffect Effect, TPoint2 Speed);
TVideoSimpleObject* AddVideoAnimatedObject(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                           int32_t DrawMode, TBlendingEffect Effect, TPoint2 Speed,
                                           int32_t AnimCount, float AnimSpeed, TAnimPlayMode PlayMode);
TVideoTransformObject* AddVideoTransformObject(std::string_view Name, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                               const TTransformInfoClass& Template);
TVideoTransformObject* AddVideoManualTransformObject(std::string_view Name, TPoint2 Pos, int32_t Z,
                                                     TPoint2 Scale, const TTransformInfoClass& Template,
                                                     bool Manual);
TVideoParticleObject* AddVideoParticleObject(std::string_view XmlName, TPoint2 Pos, int32_t Z, TPoint2 Scale,
                                             float UpdateSpeed, int32_t PrewarmCount);
// Appends every row of a group in order (builders and mid-scene additions).
void AddVideoGroup(const TVideoObjectGroup& Group);

// ----- Helpers for scripts -----

// Object k of the running scene. An index outside the list (a missing row) answers a detached stand-in
// that draws nothing, logged once, so a broken table never crashes.
[[nodiscard]] TVideoTransformObject& VT(int32_t Index);
[[nodiscard]] TVideoSimpleObject& VS(int32_t Index);
// Corner c (1..4) now, and its displacement from the rest pose.
[[nodiscard]] float CornerX(const TVideoTransformObject& Object, int32_t Corner);
[[nodiscard]] float CornerY(const TVideoTransformObject& Object, int32_t Corner);
[[nodiscard]] float DispX(const TVideoTransformObject& Object, int32_t Corner);
[[nodiscard]] float DispY(const TVideoTransformObject& Object, int32_t Corner);
// Alpha from a script value, rounded and clamped to 0..255 (an unclamped value spills into the colour).
void SetVideoAlpha(TSpriteEx& Sprite, double Value);
// Moves an object and, for a transform object that does not wobble, recomputes its corners so the
// picture follows the position.
void PlaceVideoObject(TVideoTransformObject& Object, float X, float Y);
// Copies template n into the object as stored (no 1.5 factor): a script's template swap.
void CopyVideoTemplate(TVideoTransformObject& Object, int32_t Template);
// Sets all eight corners.
void SetVideoCorners(TVideoTransformObject& Object, float X1, float Y1, float X2, float Y2, float X3, float Y3,
                     float X4, float Y4);
// The curve flight's heading rule: Angle := (round(h + 180) / 1.40625 + A) / B, h the heading from the
// previous point to the new one; a point that did not move keeps the current angle.
[[nodiscard]] float VideoCurveAngle(TPoint2 NewPoint, TPoint2 PreviousPoint, double A, double B, float Current);
// The opening fade of the frame, for scenes that gate it themselves: one step.
void RunVideoOpeningFade();

// Start values of the module (tests); sprites belong to their engine.
void ResetCutsceneRuntime();

}  // namespace orvane
