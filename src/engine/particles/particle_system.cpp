// Emission, motion, compaction and drawing of the particles of one system. All particle arithmetic is
// single precision, as the effects were tuned with it.
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace orvane {
namespace {

constexpr int32_t kFirstStorage = 64;

// Takes one random number even when Min equals Max, so the number of draws does not depend on how
// wide a range is.
float RandomRange(float Min, float Max) { return Min + (Max - Min) * RandomFloat(); }

// 0 for x = 0, as the emission direction has it, even though velocity is (sin, cos).
float VectorAngle(TPoint2 v) { return v.x == 0.0f ? 0.0f : std::atan2(v.y, v.x); }

// A step towards a target over `Count` units; no step (rather than an infinity or a NaN) when the
// particle has no such stage: a life or middle of 0, or a middle of 1.
float PerUnit(float Delta, float Count) {
  // Written as a negated comparison so that a NaN count also gives no step.
  if (!(Count > 0.0f)) return 0.0f;
  const float step = Delta / Count;
  return std::isfinite(step) ? step : 0.0f;
}

}  // namespace

TXParticleSettings DefaultParticleSettings() {
  TXParticleSettings settings;
  settings.ScaleStart = TPoint2{1.0f, 1.0f};
  settings.ScaleMid = TPoint2{1.0f, 1.0f};
  settings.ScaleEnd = TPoint2{1.0f, 1.0f};
  // The middle stage falls half-way through a life: a particle that lives 2 units reaches it at
  // age 1.
  settings.Middle = 0.5f;
  return settings;
}

TXParticleSystem::TXParticleSystem(int32_t Capacity)
    : FCapacity(std::max(0, Capacity)), FSettings(DefaultParticleSettings()) {
  // Start and AddParticle both do nothing without an emitter, so a new system gets one at its own
  // position. Particle storage waits for the first particle.
  FEmitters.push_back(TPoint{0, 0});
}

TXParticleSystem::~TXParticleSystem() = default;

// Position, age, emitters and live particles stay as they are. Live particles keep the values they
// were born with, but read the end scale and end colour from the new settings if they have yet to
// pass their middle.
bool TXParticleSystem::Load(const TXParticleSettings& Settings) {
  FSettings = Settings;
  FTexture = FSettings.Texture;
  return true;
}

void TXParticleSystem::UpdateTexture() {
  if (FImages == nullptr || FSettings.TexUid.empty()) return;
  FTexture = FImages->Find(FSettings.TexUid);
  FSettings.Texture = FTexture;
}

void TXParticleSystem::WriteTexture(const platform::TImage* Value) {
  FTexture = Value;
  FSettings.Texture = Value;
  // Clearing the picture keeps the old TexUid, so a later UpdateTexture looks that name up again.
  if (Value != nullptr) FSettings.TexUid = Value->Name();
}

TRect TXParticleSystem::ClipRect() const {
  TRect rect = FSettings.ClipRect;
  if (FCanvas != nullptr) {
    // Each axis is judged alone and only the far edge is replaced. A clip rectangle of all zeros
    // on an 800 by 600 canvas becomes 0, 0, 800, 600.
    if (rect.Left >= rect.Right) rect.Right = FCanvas->VisibleWidth();
    if (rect.Top >= rect.Bottom) rect.Bottom = FCanvas->VisibleHeight();
  }
  return rect;
}

// Lowering the capacity drops particles from the end of the array, which are the youngest. Raising
// it allocates nothing until GrowStorage needs the room.
void TXParticleSystem::SetCapacity(int32_t Value) {
  FCapacity = std::max(0, Value);
  if (FParticlesAlive > FCapacity) FParticlesAlive = FCapacity;
  if (static_cast<int32_t>(FParticles.size()) > FCapacity) {
    FParticles.resize(static_cast<size_t>(FCapacity));
    FParticles.shrink_to_fit();
  }
}

// An age of 0 or more means the system emits and -1 means it is stopped. With a lifetime of 0 or
// less it therefore stays stopped. Particles still alive are kept.
void TXParticleSystem::Start() {
  if (FEmitters.empty()) return;
  FAge = FSettings.LifeTime > 0.0f ? 0.0f : -1.0f;
}

void TXParticleSystem::Stop(bool RemoveParticles) {
  FAge = -1.0f;
  if (RemoveParticles) FParticlesAlive = 0;
}

void TXParticleSystem::StartAt(TPoint2 Pos) {
  // Stopping first sends Move into its last branch, where the previous location jumps to the new
  // place. In a running system the next particles would be spread along the way there.
  Stop(false);
  MoveTo(Pos, false);
  Start();
}

void TXParticleSystem::Move(TPoint2 DeltaPos, bool MoveParticles) {
  if (MoveParticles) {
    for (int32_t i = 0; i < FParticlesAlive; ++i) {
      TXParticle& p = FParticles[static_cast<size_t>(i)];
      p.Location.x += DeltaPos.x;
      p.Location.y += DeltaPos.y;
    }
    FPrevLocation.x += DeltaPos.x;
    FPrevLocation.y += DeltaPos.y;
  } else if (FAge >= 0.0f) {
    // AddParticle scatters births between the previous location and the position, so a moving
    // emitter leaves a trail. Of several moves between two updates only the last stretch counts:
    // (0,0) to (10,0) to (15,0) leaves (10,0) here.
    FPrevLocation = FPosition;
  } else {
    FPrevLocation = TPoint2{FPosition.x + DeltaPos.x, FPosition.y + DeltaPos.y};
  }
  FPosition.x += DeltaPos.x;
  FPosition.y += DeltaPos.y;
}

void TXParticleSystem::MoveTo(TPoint2 Pos, bool MoveParticles) {
  Move(TPoint2{Pos.x - FPosition.x, Pos.y - FPosition.y}, MoveParticles);
}

// For a system owned by the manager the object is gone on return, so nothing may touch a member
// after the last line. One without a manager survives, but cannot start again until it is given an
// emitter.
void TXParticleSystem::Kill() {
  RemoveAllEmitters();
  Stop(true);
  if (FManagerPointer != nullptr) FManagerPointer->KillPS(this);  // frees this object
}

int32_t TXParticleSystem::EmitterAdd(TPoint Point) {
  FEmitters.push_back(Point);
  return static_cast<int32_t>(FEmitters.size()) - 1;
}

void TXParticleSystem::EmittersAdd(std::span<const TPoint> Points) {
  FEmitters.insert(FEmitters.end(), Points.begin(), Points.end());
}

void TXParticleSystem::RemoveAllEmitters() { FEmitters.clear(); }

void TXParticleSystem::RemoveEmitter(int32_t Index) {
  if (Index < 0 || Index >= EmitterCount()) return;
  // The last emitter takes the freed index, so indices held by a caller may change. Emission picks
  // emitters at random and does not depend on their order.
  FEmitters[static_cast<size_t>(Index)] = FEmitters.back();
  FEmitters.pop_back();
}

void TXParticleSystem::ScaleEmitters(TPoint2 Scale) {
  for (TPoint& e : FEmitters) {
    e.x = RoundEven(static_cast<double>(static_cast<float>(e.x) * Scale.x));
    e.y = RoundEven(static_cast<double>(static_cast<float>(e.y) * Scale.y));
  }
}

bool TXParticleSystem::EmittersAddFromPixels(std::span<const uint8_t> Rgba, int32_t Width, int32_t Height,
                                             uint32_t Color) {
  if (Width < 0 || Height < 0 || Rgba.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4) {
    return false;
  }
  // The old emitters are dropped only once the buffer size is known to match. If no pixel has the
  // colour the list stays empty and the system cannot start.
  FEmitters.clear();
  for (int32_t x = 0; x < Width; ++x) {
    for (int32_t y = 0; y < Height; ++y) {
      const uint8_t* p = &Rgba[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4];
      // The bytes come as red, green, blue, alpha and are packed as $AARRGGBB, so 255, 0, 0, 255
      // becomes $FFFF0000. Alpha has to match too.
      const uint32_t argb = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
      if (argb == Color) FEmitters.push_back(TPoint{x, y});
    }
  }
  return true;
}

// The particles are moved and not copied: Source ends with no storage and no live particles, yet
// keeps its age and emitters and may go on emitting. The manager's slot, pointer and serial are
// not taken over, as they belong to the object and not to its effect.
void TXParticleSystem::AssignParticleSystem(TXParticleSystem& Source) {
  FTexture = Source.FTexture;
  FCapacity = Source.FCapacity;
  FParticles = std::move(Source.FParticles);
  Source.FParticles = {};
  FParticlesAlive = Source.FParticlesAlive;
  Source.FParticlesAlive = 0;
  FSettings = Source.FSettings;
  FEmitters = Source.FEmitters;
  FManualRender = Source.FManualRender;
  FSpeedMultiply = Source.FSpeedMultiply;
  FEmissionMultiply = Source.FEmissionMultiply;
  FScaleParticles = Source.FScaleParticles;
  FAge = Source.FAge;
  FEmissionResidue = Source.FEmissionResidue;
  FAngle = Source.FAngle;
  FPrevLocation = Source.FPrevLocation;
  FThreadIndex = Source.FThreadIndex;
}

bool TXParticleSystem::GrowStorage() {
  const size_t size = FParticles.size();
  if (size >= static_cast<size_t>(FCapacity)) return false;
  // Storage doubles from 64 up to the capacity: a capacity of 100 gives 64 and then 100. Resizing
  // can move the particles, so a reference into FParticles must be taken after this call, as
  // AddParticle does.
  const size_t grown = std::min(static_cast<size_t>(FCapacity), std::max<size_t>(kFirstStorage, size * 2));
  FParticles.resize(grown);
  return true;
}

bool TXParticleSystem::AddParticle(float x, float y) {
  if (FEmitters.empty() || FParticlesAlive >= FCapacity) return false;
  if (static_cast<size_t>(FParticlesAlive) >= FParticles.size() && !GrowStorage()) return false;
  const TXParticleSettings& s = FSettings;
  TXParticle& p = FParticles[static_cast<size_t>(FParticlesAlive)];

  p.Age = 0.0f;
  p.TerminalAge = RandomRange(s.ParticleLifeMin, s.ParticleLifeMax);
  p.MidAge = p.TerminalAge * s.Middle;

  // A random point on the way from the previous location to the position. From (0,0) to (100,0) a
  // draw of 0.25 gives x = 25.
  const float r = RandomFloat();
  const TPoint2 spawn{FPrevLocation.x + (FPosition.x - FPrevLocation.x) * r,
                      FPrevLocation.y + (FPosition.y - FPrevLocation.y) * r};
  const TPoint& e = FEmitters[static_cast<size_t>(Random(EmitterCount()))];
  p.Location = TPoint2{x + spawn.x + static_cast<float>(e.x), y + spawn.y + static_cast<float>(e.y)};
  p.Displacement = TPoint2{FPosition.x - p.Location.x, FPosition.y - p.Location.y};

  float offset;
  if (s.ThreadCount <= 0) {
    offset = RandomRange(0.0f, s.Spread) - s.Spread / 2.0f;
  } else {
    // The spread is cut into ThreadCount equal steps, counted from the direction and not centred
    // on it as the free spread above is. A full circle with 4 threads gives 0, 90, 180 and 270
    // degrees, in turn when indexed and otherwise at random. The test also catches an index left
    // over from settings with more threads.
    if (FThreadIndex >= s.ThreadCount) FThreadIndex = 0;
    const float step = s.Spread / static_cast<float>(s.ThreadCount);
    offset = s.ThreadIndexed ? step * static_cast<float>(FThreadIndex)
                             : step * static_cast<float>(Random(s.ThreadCount));
    ++FThreadIndex;
  }
  float theta = s.Direction + FAngle + offset;
  if (s.Relative) theta += VectorAngle(TPoint2{FPrevLocation.x - FPosition.x, FPrevLocation.y - FPosition.y});
  const float speed = RandomRange(s.VelMin, s.VelMax);
  // With sine on x and cosine on y, an angle of 0 flies towards +y and 90 degrees towards +x.
  p.Velocity = TPoint2{std::sin(theta) * speed, std::cos(theta) * speed};

  p.Gravity = RandomRange(s.GravityMin, s.GravityMax);
  p.Accel = RandomRange(s.AccelMin, s.AccelMax);
  p.TangAccel = RandomRange(s.TangAccelMin, s.TangAccelMax);

  // ScaleRnd says how far towards the middle scale a particle may be born. With start 1, middle 3
  // and h = 0.5 it starts at 2, and its step is then worked out from 2, so it still aims at 3 by
  // MidAge.
  const float h = RandomRange(0.0f, s.ScaleRnd);
  p.Scale = TPoint2{s.ScaleStart.x + (s.ScaleMid.x - s.ScaleStart.x) * h,
                    s.ScaleStart.y + (s.ScaleMid.y - s.ScaleStart.y) * h};
  p.ScaleDelta = TPoint2{PerUnit(s.ScaleMid.x - p.Scale.x, p.MidAge), PerUnit(s.ScaleMid.y - p.Scale.y, p.MidAge)};

  p.AngleDelta = RandomRange(s.SpinMin, s.SpinMax);
  p.Angle = p.AngleDelta;

  p.Frame = static_cast<float>(s.Pattern);
  // A negative end frame, or one equal to the first, holds the picture still. Otherwise the frames
  // are spread over the whole life: 0 to 8 in 2 units is 4 per unit.
  p.FrameDelta = (s.FrameEnd < 0 || s.FrameEnd == s.Pattern)
                     ? 0.0f
                     : PerUnit(static_cast<float>(s.FrameEnd) - static_cast<float>(s.Pattern), p.TerminalAge);

  p.Color = ClampSmoothColor(SmoothColorFromARGB(s.ColorStart));
  p.ColorDelta = SmoothColorStep(p.Color, s.ColorMid, p.MidAge);
  p.RenderColor = SmoothColorToARGB(p.Color);

  ++FParticlesAlive;
  return true;
}

void TXParticleSystem::AdvanceParticle(TXParticle& P, float dt) const {
  if (dt == 0.0f) return;
  const float a = P.Age;
  // Looks back at the step that led to the current age. With a middle of 0 the test already holds
  // on the first forward step, so the particle goes straight to its second stage.
  const bool crossesMiddle = a - dt < P.MidAge && P.MidAge <= a;
  P.Age = a + dt;

  // For a system standing at (100,100), a particle born at (110,100) has a displacement of (-10,0)
  // and is measured from (90,100), so its direction starts as (1,0), away from the system.
  TPoint2 n{P.Location.x - (FPosition.x + P.Displacement.x), P.Location.y - (FPosition.y + P.Displacement.y)};
  const float length = std::sqrt(n.x * n.x + n.y * n.y);
  if (length > 0.00001f) {
    n.x /= length;
    n.y /= length;
  } else {
    // Too close to the reference point to have a direction. Dividing by such a length could give
    // NaN, so both accelerations are left out for this step.
    n = TPoint2{};
  }
  const TPoint2 radial{n.x * P.Accel, n.y * P.Accel};
  const TPoint2 tangential{-n.y * P.TangAccel, n.x * P.TangAccel};
  P.Velocity.x += (radial.x + tangential.x) * 10.0f * dt;
  P.Velocity.y += (radial.y + tangential.y) * 10.0f * dt;
  P.Velocity.y += dt * P.Gravity * 10.0f;

  // The velocity has already been changed, so this step's acceleration counts at once. From rest,
  // gravity 2 and dt 0.1 give a speed of 2 and a move of 0.2. Swapping the order would alter every
  // tuned path.
  P.Location.x += P.Velocity.x * dt;
  P.Location.y += P.Velocity.y * dt;
  P.Angle += dt * P.AngleDelta;
  P.Scale.x += P.ScaleDelta.x * dt;
  P.Scale.y += P.ScaleDelta.y * dt;
  P.Frame += dt * P.FrameDelta;

  if (crossesMiddle) {
    const float d = P.TerminalAge - P.MidAge;
    // The second stage starts from the scale and colour the particle has now, not from the middle
    // values, so nothing jumps if it has gone past them.
    P.ScaleDelta = TPoint2{PerUnit(FSettings.ScaleEnd.x - P.Scale.x, d), PerUnit(FSettings.ScaleEnd.y - P.Scale.y, d)};
    P.ColorDelta = SmoothColorStep(P.Color, FSettings.ColorEnd, d);
  }

  P.Color = ClampSmoothColor(TSmoothColor{P.Color.A + P.ColorDelta.A * dt, P.Color.R + P.ColorDelta.R * dt,
                                          P.Color.G + P.ColorDelta.G * dt, P.Color.B + P.ColorDelta.B * dt});
  P.RenderColor = SmoothColorToARGB(P.Color);
}

void TXParticleSystem::Update(float DeltaTime) {
  const float dt = DeltaTime * FSpeedMultiply;

  if (FAge >= 0.0f) {
    FAge += dt;
    // Ending the life here also stops emission for this same update, since the block below needs
    // an age above 0.
    if (FAge >= FSettings.LifeTime) FAge = -1.0f;
  }

  int32_t kept = 0;
  // Survivors close up towards the front in their old order: of A, dead, C, the third is copied to
  // slot 1. Age is tested before the advance, so a particle that reaches its end in this step is
  // still drawn once and dropped at the next update.
  for (int32_t i = 0; i < FParticlesAlive; ++i) {
    TXParticle& p = FParticles[static_cast<size_t>(i)];
    if (p.Age >= p.TerminalAge) continue;
    if (kept != i) FParticles[static_cast<size_t>(kept)] = p;
    AdvanceParticle(FParticles[static_cast<size_t>(kept)], dt);
    ++kept;
  }
  FParticlesAlive = kept;

  if (FAge > 0.0f) {
    // The residue carries the rounding error over and may be negative. At 0.8 particles per update
    // the first gives 1 and leaves -0.2, the second 1 and -0.4, the third 0 and 0.4, which keeps
    // the average at 0.8.
    float v = dt * static_cast<float>(FSettings.EmissionRate) * FEmissionMultiply + FEmissionResidue;
    const float room = static_cast<float>(FCapacity - FParticlesAlive);
    int32_t count;
    if (std::isnan(v)) {
      count = 0;
      FEmissionResidue = 0.0f;
    } else if (v > room) {
      // More than fits (a huge rate or multiplier): fill the room and carry nothing over.
      count = FCapacity - FParticlesAlive;
      FEmissionResidue = 0.0f;
    } else {
      count = RoundEven(v);
      FEmissionResidue = v - static_cast<float>(count);
      if (!std::isfinite(FEmissionResidue)) FEmissionResidue = 0.0f;
    }
    for (int32_t i = 0; i < count; ++i) {
      if (!AddParticle(0.0f, 0.0f)) break;
    }
  }

  // Has to follow the emission, which still needs the old value. Resetting it here lets a system
  // that has stopped moving emit from one place again.
  FPrevLocation = FPosition;
}

void TXParticleSystem::Render(float dx, float dy) {
  if (FParticlesAlive <= 0 || FCanvas == nullptr) return;
  const TRect clip = ClipRect();
  const TXParticleSettings& s = FSettings;
  const platform::TImage* image = FTexture;
  const float patternWidth = image != nullptr ? static_cast<float>(image->PatternWidth()) : 1.0f;
  const float patternHeight = image != nullptr ? static_cast<float>(image->PatternHeight()) : 1.0f;
  const int32_t lastPattern = image != nullptr ? image->PatternCount() - 1 : 0;
  // The cap is only for animations that run forwards. One that runs backwards has its end frame
  // below the first, and the cap would hold it there from the start.
  const bool capAtFrameEnd = s.FrameEnd > s.Pattern;
  const TBlendingEffect effect = s.DrawFx == beUnknown ? beNormal : s.DrawFx;

  for (int32_t k = 0; k < FParticlesAlive; ++k) {
    // Newer particles sit at the end of the array, so backward order draws them first and leaves
    // the older ones on top.
    const int32_t i = s.BackwardRender ? FParticlesAlive - 1 - k : k;
    const TXParticle& p = FParticles[static_cast<size_t>(i)];
    const float cx = (dx + p.Location.x - ScreenOffset.x) * ScreenScale.x;
    const float cy = (dy + p.Location.y - ScreenOffset.y) * ScreenScale.y;
    const float w = patternWidth * p.Scale.x * FScaleParticles.x * ScreenScale.x;
    const float h = patternHeight * p.Scale.y * FScaleParticles.y * ScreenScale.y;
    // Written as a negated test so that a particle whose place or size is NaN is skipped and not
    // drawn.
    if (!(static_cast<float>(clip.Left) <= cx + w / 2.0f && static_cast<float>(clip.Top) <= cy + h / 2.0f &&
          static_cast<float>(clip.Right) >= cx - w / 2.0f && static_cast<float>(clip.Bottom) >= cy - h / 2.0f)) {
      continue;
    }
    // Without a picture each particle is a single canvas pixel, whatever its scale and angle.
    if (image == nullptr) {
      const TPoint4 pixel{TPoint2{cx, cy}, TPoint2{cx + 1.0f, cy}, TPoint2{cx + 1.0f, cy + 1.0f},
                          TPoint2{cx, cy + 1.0f}};
      FCanvas->FillQuad(pixel, cColor4(p.RenderColor), effect);
      continue;
    }
    int32_t pattern = TruncSafe(p.Frame);
    if (capAtFrameEnd) pattern = std::min(pattern, s.FrameEnd);
    // std::clamp needs a lower bound no greater than the upper one, so a picture that reports no
    // patterns must not bring in -1.
    pattern = std::clamp(pattern, 0, std::max(0, lastPattern));
    const float c = std::cos(p.Angle);
    const float sn = std::sin(p.Angle);
    const float hw = w / 2.0f;
    const float hh = h / 2.0f;
    const auto corner = [&](float ox, float oy) { return TPoint2{cx + ox * c - oy * sn, cy + ox * sn + oy * c}; };
    const TPoint4 quad{corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
    FCanvas->TexMap(image, pattern, quad, cColor4(p.RenderColor), effect);
  }
}

}  // namespace orvane
