// The particle system: textured quads emitted from points around a position, moved under velocity,
// radial, tangential and vertical forces while they scale, spin, animate and fade from a start through
// a middle to an end value. Systems are launched by the particle manager from named settings and then
// moved, advanced and (usually) drawn by their owners.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coords.h"
#include "engine/particles/smooth_color.h"
#include "platform/graphics_types.h"
#include "platform/xml.h"

namespace orvane {

namespace platform {
class Canvas;
class TArchive;
class TImage;
class TImageList;
}  // namespace platform

class TXParticleManager;

// The root of the particle objects: a name, a position with the one before it and an angle.
class TXObject {
 public:
  TXObject() = default;
  virtual ~TXObject() = default;
  TXObject(const TXObject&) = delete;
  TXObject& operator=(const TXObject&) = delete;

  virtual void Update(float DeltaTime) = 0;

  [[nodiscard]] const std::string& Name() const { return FName; }
  void SetName(std::string_view Value) { FName.assign(Value); }
  [[nodiscard]] TPoint2 Position() const { return FPosition; }
  void SetPosition(TPoint2 Value) { FPosition = Value; }
  [[nodiscard]] TPoint2 PrevPos() const { return FPrevPos; }
  void SetPrevPos(TPoint2 Value) { FPrevPos = Value; }
  // Radians.
  [[nodiscard]] float Angle() const { return FAngle; }
  void SetAngle(float Value) { FAngle = Value; }

 protected:
  std::string FName;
  TPoint2 FPosition;
  TPoint2 FPrevPos;
  float FAngle = 0.0f;
};

enum TAnimType : uint8_t { atNone, atForward, atBackward };

// One particle. Positions are design units; time is in the owner's units (1.0 = 100 steps of 0.01).
struct TXParticle {
  float Frame = 0.0f;
  float FrameDelta = 0.0f;
  TPoint2 Location;
  TPoint2 Displacement;  // system position minus spawn location, fixed at spawn
  TPoint2 Velocity;
  float Gravity = 0.0f;
  float Accel = 0.0f;
  float TangAccel = 0.0f;
  float Angle = 0.0f;
  float AngleDelta = 0.0f;
  TPoint2 Scale;
  TPoint2 ScaleDelta;
  TSmoothColor Color;
  TSmoothColor ColorDelta;
  uint32_t RenderColor = 0;
  float Age = 0.0f;
  float MidAge = 0.0f;
  float TerminalAge = 0.0f;
};

// One effect description, as read from an effect file. Angles are radians.
struct TXParticleSettings {
  std::string Uid;
  std::string TexUid;
  const platform::TImage* Texture = nullptr;  // owned by the picture list
  int32_t Pattern = 0;
  TBlendingEffect DrawFx = beUnknown;
  int32_t FrameEnd = 0;
  TAnimType AnimType = atNone;
  bool BackwardRender = false;
  int32_t EmissionRate = 0;
  float LifeTime = 0.0f;
  float ParticleLifeMin = 0.0f;
  float ParticleLifeMax = 0.0f;
  float Middle = 0.0f;
  float Direction = 0.0f;
  bool Relative = false;
  float Spread = 0.0f;
  int32_t ThreadCount = 0;
  bool ThreadIndexed = false;
  float VelMin = 0.0f;
  float VelMax = 0.0f;
  float GravityMin = 0.0f;
  float GravityMax = 0.0f;
  float AccelMin = 0.0f;
  float AccelMax = 0.0f;
  float TangAccelMin = 0.0f;
  float TangAccelMax = 0.0f;
  TPoint2 ScaleStart;
  TPoint2 ScaleMid;
  TPoint2 ScaleEnd;
  float ScaleRnd = 0.0f;
  float SpinMin = 0.0f;
  float SpinMax = 0.0f;
  uint32_t ColorStart = 0;
  uint32_t ColorMid = 0;
  uint32_t ColorEnd = 0;
  float ColorRnd = 0.0f;  // kept, does not change a particle's colour
  float AlphaRnd = 0.0f;  // kept, does not change a particle's colour
  // Screen pixels. A side left open (Left >= Right, Top >= Bottom) follows the current output size.
  TRect ClipRect;
};

// The settings of a fresh system: all zero except the three scale points (1, 1) and Middle 0.5.
[[nodiscard]] TXParticleSettings DefaultParticleSettings();

using TEmitters = std::vector<TPoint>;

// Room that launched systems get. Storage grows towards it on demand and is kept for reuse.
inline constexpr int32_t kParticleCapacity = 50000;

// A particle system. Owned by its manager when launched (free it with Kill(), never with delete), or by
// whoever made it otherwise. The picture list and canvas are borrowed and must outlive its last Render.
//
// The live particles are packed at the front of one array that grows by doubling up to Capacity() and
// is never shrunk while the system lives, so a running system allocates nothing per step.
class TXParticleSystem : public TXObject {
 public:
  explicit TXParticleSystem(int32_t Capacity);
  ~TXParticleSystem() override;

  // Platform objects: pictures for UpdateTexture, the canvas that Render draws on.
  [[nodiscard]] platform::TImageList* Images() const { return FImages; }
  void SetImages(platform::TImageList* Value) { FImages = Value; }
  [[nodiscard]] platform::Canvas* Canvas() const { return FCanvas; }
  void SetCanvas(platform::Canvas* Value) { FCanvas = Value; }

  // Copies the settings and takes their picture as the current one; true.
  bool Load(const TXParticleSettings& Settings);
  // With a picture list and a picture name: the picture of that name (nullptr when absent).
  void UpdateTexture();
  [[nodiscard]] const platform::TImage* Texture() const { return FTexture; }
  // Gives the effect another picture; the settings take its name as well.
  void WriteTexture(const platform::TImage* Value);

  // Emits from now on (Age 0) when it has an emitter and LifeTime > 0; otherwise Age stays -1.
  void Start();
  // Ends emission; with RemoveParticles the live particles go at once, otherwise they live out.
  void Stop(bool RemoveParticles);
  void StartAt(TPoint2 Pos);
  // With MoveParticles every live particle moves along; otherwise a running system spreads its next
  // particles along the way travelled.
  void Move(TPoint2 DeltaPos, bool MoveParticles);
  void MoveTo(TPoint2 Pos, bool MoveParticles);
  // One step: DeltaTime x SpeedMultiply of age for the system and every particle, then emission.
  void Update(float DeltaTime) override;
  // Draws the live particles, (dx, dy) added to their design positions.
  void Render(float dx, float dy);
  // Removes the emitters, drops the particles and, for a launched system, has the manager free it:
  // the object no longer exists after the call.
  void Kill();

  // Spawns one particle at offset (x, y); false when the storage is full or there is no emitter.
  bool AddParticle(float x, float y);

  // --- Emitters (integer offsets from the position) -----------------------------------------------------
  int32_t EmitterAdd(TPoint Point);
  void EmittersAdd(std::span<const TPoint> Points);
  void RemoveAllEmitters();
  // The last emitter moves into Index; nothing outside the range.
  void RemoveEmitter(int32_t Index);
  // Every emitter (X, Y) becomes (round(X * Scale.x), round(Y * Scale.y)).
  void ScaleEmitters(TPoint2 Scale);
  // Replaces the emitters by every pixel of a straight-alpha RGBA picture whose colour is `Color`
  // ($AARRGGBB), column by column. False (emitters unchanged) when the sizes do not fit the bytes.
  bool EmittersAddFromPixels(std::span<const uint8_t> Rgba, int32_t Width, int32_t Height, uint32_t Color);
  [[nodiscard]] const TEmitters& Emitters() const { return FEmitters; }
  [[nodiscard]] int32_t EmitterCount() const { return static_cast<int32_t>(FEmitters.size()); }

  // Takes over the picture, particles, settings, emitters, manual drawing and run state of `Source`.
  // The particle storage moves here: Source is left with no particles and no storage, so killing it
  // right after (as every caller does) cannot take the particles with it.
  void AssignParticleSystem(TXParticleSystem& Source);

  // --- Effect files ----------------------------------------------------------------------------------
  // Reads an "xsettings" element into fresh settings (Uid the given name, or its "uid" attribute when
  // Uid is empty), takes its "emitters" child when present, loads the settings and resolves the picture.
  // False (nothing changed) for another element.
  bool ParseXML(const platform::TXMLNode& Node, std::string_view Uid);
  // Replaces the emitters by those of an element named exactly "emitters": the points of the disk file
  // its "source" names (one level deep), then one per "point" child. False for another element.
  bool ParseEmittersXML(const platform::TXMLNode& Node);
  // The emitters of record `Name` of `Archive` (root "xparticles", child "emitters"). False, emitters
  // unchanged, when the record is missing or unreadable, the root differs or it has no "emitters".
  bool ParseEmittersRecord(std::string_view Name, const platform::TArchive& Archive);

  // --- State -----------------------------------------------------------------------------------------
  [[nodiscard]] const TXParticleSettings& Settings() const { return FSettings; }
  // The clip rectangle in use: the settings' one, open sides completed from the canvas's output size.
  [[nodiscard]] TRect ClipRect() const;
  [[nodiscard]] int32_t Capacity() const { return FCapacity; }
  // Lowers or raises the limit; particles beyond a lower limit are dropped.
  void SetCapacity(int32_t Value);
  // Particles the storage has room for without growing.
  [[nodiscard]] int32_t StorageSize() const { return static_cast<int32_t>(FParticles.size()); }
  [[nodiscard]] float Age() const { return FAge; }
  [[nodiscard]] int32_t ParticlesAlive() const { return FParticlesAlive; }
  // Live particle `Index` (0 .. ParticlesAlive() - 1).
  [[nodiscard]] const TXParticle& Particle(int32_t Index) const { return FParticles[static_cast<size_t>(Index)]; }
  [[nodiscard]] bool ManualRender() const { return FManualRender; }
  void SetManualRender(bool Value) { FManualRender = Value; }
  [[nodiscard]] float SpeedMultiply() const { return FSpeedMultiply; }
  void SetSpeedMultiply(float Value) { FSpeedMultiply = Value; }
  [[nodiscard]] float EmissionMultiply() const { return FEmissionMultiply; }
  void SetEmissionMultiply(float Value) { FEmissionMultiply = Value; }
  [[nodiscard]] TPoint2 ScaleParticles() const { return FScaleParticles; }
  void SetScaleParticles(TPoint2 Value) { FScaleParticles = Value; }
  [[nodiscard]] int32_t SysIndex() const { return FSysIndex; }
  [[nodiscard]] TXParticleManager* Manager() const { return FManagerPointer; }
  // Unique over the run for launched systems (0 otherwise), so that an owner can tell its system from a
  // later one that happens to get the same address.
  [[nodiscard]] uint64_t Serial() const { return FSerial; }

 private:
  friend class TXParticleManager;
  void AdvanceParticle(TXParticle& P, float dt) const;
  bool GrowStorage();

  const platform::TImage* FTexture = nullptr;
  platform::TImageList* FImages = nullptr;
  platform::Canvas* FCanvas = nullptr;
  int32_t FCapacity = 0;
  std::vector<TXParticle> FParticles;  // size() is the storage; the first FParticlesAlive are live
  TXParticleSettings FSettings;
  TEmitters FEmitters;
  int32_t FSysIndex = -1;
  TXParticleManager* FManagerPointer = nullptr;
  uint64_t FSerial = 0;
  bool FManualRender = false;
  float FSpeedMultiply = 1.0f;
  float FEmissionMultiply = 1.0f;
  TPoint2 FScaleParticles{1.0f, 1.0f};
  float FAge = -1.0f;
  float FEmissionResidue = 0.0f;
  int32_t FParticlesAlive = 0;
  TPoint2 FPrevLocation;
  int32_t FThreadIndex = 0;
};

}  // namespace orvane
