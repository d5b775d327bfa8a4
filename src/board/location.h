// Locations: the scenery of a level. One XML document per location ("location_N.xml" in
// "Data\tData_Locations.dan") gives the board's layout over the scenery, the pictures of cells, walls and
// trails, and the background sprites and particle effects; this module reads it and runs those objects.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "engine/sprites/transform_object_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class TArchive;
}
class TXParticleSystem;

enum TLocationMapKind : int32_t {
  lockind_Default = 0,
  lockind_ClassicRoof = 1,
  lockind_Water_1 = 2,
  lockind_ModernRoof = 3,
  lockind_Hangar = 4,
  lockind_Train = 5,
  lockind_River_1 = 6,
};

struct TLocationObject_Sprite {
  std::string ImageName;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Z = 0;
  float ScaleX = 0.0f;
  float ScaleY = 0.0f;
  int32_t Alpha = 0;
  TBlendingEffect Fx = beUnknown;
  int32_t AnimCount = 0;
  float AnimSpeed = 0.0f;
  TAnimPlayMode AnimPlayMode = pmForward;
};

struct TBlinkedOptions {
  int32_t Interval_min = 0;
  int32_t Interval_max = 0;
  float Speed = 0.0f;
  int32_t Count = 0;
  int32_t AlphaMin = 0;
};

struct TLocationObject_BlinkedSprite : TLocationObject_Sprite {
  TBlinkedOptions BlinkOptions;
};

struct TLocationObject_TextureOffset {
  std::string ImageName;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Z = 0;
  int32_t Alpha = 0;
  TBlendingEffect Fx = beUnknown;
  TPoint2 Speed;
  TPoint RenderSize;
};

struct TLocationObject_TransformSprite : TLocationObject_Sprite {
  TTransformInfoClass TransformInfo{};
};

struct TLocationObject_Particle {
  std::string System;
  std::string MaskImage;
  std::string Texture;
  float Scale = 0.0f;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Z = 0;
  float EmisionMultiply = 0.0f;
};

struct TLocationOptions {
  std::string FLocationFileName;
  TLocationMapKind FKind = lockind_Default;
  std::string FBirdsMoveFx;
  uint8_t FWallsKind = 0;
  std::string FWallsImage;
  std::string FMapImage;
  TCoord2 FMapSize;
  TCoord2 FMapPosition;
  int32_t FMapElementsAnimCount = 1;
  bool FMapElementsChessOrder = true;
  TCoord2 FMapElementsSize;
  TPoint2 FMapElementsScale{1.0f, 1.0f};
  TCoord2 FMapElementsOffset;
  TCoord2 FMapElementCollideSize;
  TPoint2 FMapTag;
  TCoord2 FShowPath_Offset;
  std::vector<TPoint2> FMapCentres;
  std::vector<TLocationObject_Sprite> FLocObjects_Sprite;
  std::vector<TLocationObject_BlinkedSprite> FLocObjects_BlinkedSprite;
  std::vector<TLocationObject_TextureOffset> FLocObjects_TextureOffset;
  std::vector<TLocationObject_TransformSprite> FLocObjects_TransformSprite;
  std::vector<TLocationObject_Particle> FLocObjects_Particles;
};

// The location of the level being played, and its number 1..12 (0 before one is loaded), taken from
// the document's name by LoadLocation.
extern TLocationOptions LocationOptions;
extern int32_t CurrentLocationNumber;

// Limits the reader holds every value to. Design space is 1920 x 1080; objects may stand a little
// outside it (scrolling clouds, a wagon entering), never absurdly far.
inline constexpr int32_t LocationMaxMapSize = 16;
inline constexpr int32_t LocationMaxPatterns = 256;
inline constexpr int32_t LocationCoordLimit = 4000;
inline constexpr float LocationScaleLimit = 16.0f;
inline constexpr int32_t LocationMaxAnimCount = 1024;
inline constexpr int32_t LocationMaxObjects = 256;
inline constexpr int32_t LocationMaxCentres = 1024;

// Problems found while reading a location (each also logged as one line).
using TLocationProblems = std::vector<std::string>;

// Back to the start values: empty names, Default layout, zero geometry, one pattern, chess order on,
// scale 1, no centres, no objects.
void ClearLocationOptions(TLocationOptions& options);
// Clears `options`, then reads the document. True when a "settings" or "objects" section was read.
// Out-of-range values are clamped (a position, a size, an alpha) or the entry refused (an unknown
// blending effect reads as normal), one problem line each.
bool LoadLocationFromMemory(std::string_view name, std::span<const uint8_t> bytes, TLocationOptions& options,
                            TLocationProblems* problems = nullptr);
bool LoadLocationFromArchive(std::string_view name, const platform::TArchive& archive, TLocationOptions& options,
                             TLocationProblems* problems = nullptr);

// The record name of location `number` ("location_3.xml"), and the number back from such a name
// (0 when it holds none in 1..12).
[[nodiscard]] std::string LocationRecordName(int32_t number);
[[nodiscard]] int32_t LocationNumberOf(std::string_view name);

// --- Background objects -----------------------------------------------------------------------------

// A plain background sprite. On the train location object 0 rocks and objects 1 and 2 ride on it.
class TLocationObject : public TAnimatedSprite {
 public:
  explicit TLocationObject(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  int32_t FIndex = 0;
  double FTimeCounter = 0.0;
  TPoint2 FStartPos;
};

// A background sprite that now and then dips its alpha and comes back (lights, glints).
class TLocationBlinkedObject : public TAnimatedSprite {
 public:
  explicit TLocationBlinkedObject(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  bool FBlinkedEffect = false;
  int32_t FBlinkIndex = 1;
  float FFEffectCounter = 0.0f;
  int32_t FStartAlpha = 255;
  float FTimeCounter = 0.0f;
  int32_t FInterval = 0;
  TBlinkedOptions FBlinkOptions;
};

class TLocationTexOffsetObject : public TTextureOffsetSprite {
 public:
  explicit TLocationTexOffsetObject(TSprite* AParent) : TTextureOffsetSprite(AParent) {}
};

class TLocationTransformObject : public TTransformObjectSprite {
 public:
  explicit TLocationTransformObject(TSprite* AParent) : TTransformObjectSprite(AParent) {}
  int32_t FIndex = 0;
};

// Holds a particle system of the location (smoke, leaves, snow) and draws it at its own Z.
class TLocationParticleObject : public TSprite {
 public:
  explicit TLocationParticleObject(TSprite* AParent) : TSprite(AParent) {}
  ~TLocationParticleObject() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  TXParticleSystem* FFx = nullptr;  // nullptr when the manager gave none
};

extern std::vector<TLocationObject*> LocationObjects;
extern std::vector<TLocationBlinkedObject*> LocationBlinkedObjects;
extern std::vector<TLocationTexOffsetObject*> LocationTexOffsetObjects;
extern std::vector<TLocationTransformObject*> LocationTransformObjects;
extern std::vector<TLocationParticleObject*> LocationParticleObjects;

// Creates the background objects of `options` in the scene engine, in the documented order. The
// particle emitters are read from `particlesLoc` ("Data\Particles_Loc.dan"); `maskPixels` gives the
// RGBA pixels of a mask picture by name (nullptr: masks are skipped).
struct TMaskPixels {
  std::span<const uint8_t> Rgba;
  int32_t Width = 0;
  int32_t Height = 0;
};
using TMaskLookup = TMaskPixels (*)(std::string_view name);
void CreateLocationObjects(const TLocationOptions& options, const platform::TArchive* particlesLoc,
                           TMaskLookup maskPixels = nullptr);

// Starts the location's ambience, reads `name` of `locations` into LocationOptions and creates the
// background objects. False when the document gave nothing (the level then lays no cells).
bool LoadLocation(std::string_view name, const platform::TArchive& locations,
                  const platform::TArchive* particlesLoc = nullptr, TMaskLookup maskPixels = nullptr);
// Stops the ambience, marks every background object dead and empties the lists.
void FreeLocation();

// Position of plain background object `index` (the train's wagon), or nullopt-like (0, 0) and false.
bool LocationObjectPosition(int32_t index, TPoint2& position);

// Puts LocationOptions and the object lists back to their start values (tests).
void ResetLocationModule();

}  // namespace orvane
