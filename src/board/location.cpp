/*
 * Turns a location document into the running scenery of a level. LoadLocation starts the ambience,
 * has the archive loader fill the global LocationOptions through TLocationReader, which holds each
 * number to a range, and then builds one sprite per entry in SceneEngine. The sprites animate
 * themselves from their DoMove overrides, and those of the train also read LocationOptions and
 * LocationObjects while they run. Creation only appends to the object lists, so FreeLocation has
 * to run before the next location is loaded.
 */
#include "board/location.h"

#include <algorithm>
#include <cmath>

#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/xml_values.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/image_list.h"
#include "platform/xml.h"
#include "shell/sound_service.h"

namespace orvane {

// TLocationObject::DoMove reads the layout kind from here on each move, not from the options its
// sprite was created with, so changing this during a level changes how the sprites behave.
TLocationOptions LocationOptions;
int32_t CurrentLocationNumber = 0;
// The lists hold plain pointers for lookup and for marking the sprites dead; nothing here deletes
// a sprite. In this list the position equals the sprite's FIndex as long as it was empty before
// creation.
std::vector<TLocationObject*> LocationObjects;
std::vector<TLocationBlinkedObject*> LocationBlinkedObjects;
std::vector<TLocationTexOffsetObject*> LocationTexOffsetObjects;
std::vector<TLocationTransformObject*> LocationTransformObjects;
std::vector<TLocationParticleObject*> LocationParticleObjects;

namespace {

using platform::AttrCI;
using platform::TXMLNode;

// Every clamped or refused value is one log line, and also collected for tests and the data check.
class TLocationReader {
 public:
  // A null `out` is allowed: problems are then logged but not collected.
  TLocationReader(std::string_view file, TLocationProblems* out) : FFile(file), FOut(out) {}

  // Prefixes the document's name, so a complete line reads "location_3.xml: sprite@Alpha 300 is
  // outside 0..255, clamped to 255". The line is reported first because the push_back moves it
  // away.
  void Problem(const std::string& what) {
    std::string line = FFile + ": " + what;
    platform::ReportLine(line);
    if (FOut != nullptr) FOut->push_back(std::move(line));
  }

  // Text that holds no integer reads as 0, and that 0 passes through the same range check. Where 0
  // lies outside the range it is raised and logged: a MapSize without a usable X becomes 1, not 0.
  int32_t Int(const TXMLNode& node, std::string_view attribute, int32_t low, int32_t high) {
    const int32_t value = ParseIntegerDef(AttrCI(node, attribute), 0);
    return Clamp(node, attribute, value, low, high);
  }

  // The counterpart of Int for fractions, with 0 for unreadable text. A scale that cannot be read
  // therefore becomes 0 without a problem line, since 0 lies inside -16..16.
  float Float(const TXMLNode& node, std::string_view attribute, float low, float high) {
    const float value = ParseSingleDef(AttrCI(node, attribute), 0.0f);
    if (value >= low && value <= high) return value;
    const float clamped = std::clamp(value, low, high);
    Problem(Where(node, attribute) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
            std::to_string(high) + ", clamped");
    return clamped;
  }

  // Has no range to check, so it leaves no problem line, whatever the text is.
  bool Bool(const TXMLNode& node, std::string_view attribute) { return TextToBoolean(AttrCI(node, attribute)); }

  TCoord2 Coord(const TXMLNode& node, int32_t low, int32_t high) {
    return TCoord2{Int(node, "X", low, high), Int(node, "Y", low, high)};
  }

  // The range is checked before the cast, so later code can rely on FKind being one of the named
  // layouts. An 8, for example, is logged and becomes lockind_Default instead of the nearest
  // layout, because neighbouring kinds have nothing in common.
  TLocationMapKind Kind(const TXMLNode& node) {
    const int32_t value = ParseIntegerDef(AttrCI(node, "Kind"), 0);
    if (value >= lockind_Default && value <= lockind_River_1) return static_cast<TLocationMapKind>(value);
    Problem(Where(node, "Kind") + " " + std::to_string(value) + " is no layout, the default layout is used");
    return lockind_Default;
  }

  // An effect number is a choice and not a quantity, so a bad one is replaced by beNormal rather
  // than clamped to the closest value.
  TBlendingEffect Effect(const TXMLNode& node) {
    const int32_t value = ParseIntegerDef(AttrCI(node, "Fx"), 0);
    if (value >= beUnknown && value <= beSrcColorAdd) return static_cast<TBlendingEffect>(value);
    Problem(Where(node, "Fx") + " " + std::to_string(value) + " is no blending effect, normal blending is used");
    return beNormal;
  }

  TAnimPlayMode PlayMode(const TXMLNode& node) {
    const int32_t value = ParseIntegerDef(AttrCI(node, "AnimPlayMode"), 0);
    if (value >= pmForward && value <= pmPingPong) return static_cast<TAnimPlayMode>(value);
    Problem(Where(node, "AnimPlayMode") + " " + std::to_string(value) + " is no play mode, forward is used");
    return pmForward;
  }

 private:
  // Shared by Int and through it by Coord. Both limits are inclusive, and a value inside them
  // passes without a log line.
  int32_t Clamp(const TXMLNode& node, std::string_view attribute, int32_t value, int32_t low, int32_t high) {
    if (value >= low && value <= high) return value;
    const int32_t clamped = std::clamp(value, low, high);
    Problem(Where(node, attribute) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
            std::to_string(high) + ", clamped to " + std::to_string(clamped));
    return clamped;
  }

  // Names the place of a problem as element@attribute, for example "MapSize@X".
  static std::string Where(const TXMLNode& node, std::string_view attribute) {
    return std::string(node.name()) + "@" + std::string(attribute);
  }

  // A copy of the name, so the reader does not depend on the caller's text staying alive.
  std::string FFile;
  // Borrowed from the caller and may be null.
  TLocationProblems* FOut;
};

constexpr int32_t kCoord = LocationCoordLimit;
constexpr float kScale = LocationScaleLimit;
constexpr int32_t kZLimit = 1000000;

// An element that is absent leaves its field as it was, which after ClearLocationOptions is the
// start value. An element that is present overwrites the whole field, so MapElementsScale with an
// unreadable X gives 0 there and not the default 1.
void ReadSettings(const TXMLNode& section, TLocationOptions& o, TLocationReader& r) {
  // Element names are matched exactly as the format names them; attribute names in any case.
  if (TXMLNode n = section.child("options")) o.FKind = r.Kind(n);
  if (TXMLNode n = section.child("Birds")) o.FBirdsMoveFx = AttrCI(n, "MoveFx");
  if (TXMLNode n = section.child("Walls")) {
    // The range 0..2 is applied before the cast, so the value cannot wrap around in the uint8_t.
    o.FWallsKind = static_cast<uint8_t>(r.Int(n, "Kind", 0, 2));
    o.FWallsImage = AttrCI(n, "Image");
  }
  if (TXMLNode n = section.child("Map")) o.FMapImage = AttrCI(n, "Image");
  // A board wider than the playable 16 x 16 would lay pieces on the border or outside the grids.
  if (TXMLNode n = section.child("MapSize")) o.FMapSize = r.Coord(n, 1, LocationMaxMapSize);
  if (TXMLNode n = section.child("MapPosition")) o.FMapPosition = r.Coord(n, -kCoord, kCoord);
  if (TXMLNode n = section.child("MapElementsAnimCount")) {
    o.FMapElementsAnimCount = r.Int(n, "Value", 0, LocationMaxPatterns);
  }
  if (TXMLNode n = section.child("MapElementsChessOrder")) o.FMapElementsChessOrder = r.Bool(n, "Value");
  if (TXMLNode n = section.child("MapElementsSize")) o.FMapElementsSize = r.Coord(n, -1000, 1000);
  if (TXMLNode n = section.child("MapElementsScale")) {
    o.FMapElementsScale = TPoint2{r.Float(n, "X", -kScale, kScale), r.Float(n, "Y", -kScale, kScale)};
  }
  if (TXMLNode n = section.child("MapElementsOffset")) o.FMapElementsOffset = r.Coord(n, -1000, 1000);
  if (TXMLNode n = section.child("MapElementCollideSize")) o.FMapElementCollideSize = r.Coord(n, 0, 1000);
  if (TXMLNode n = section.child("MapTag")) {
    o.FMapTag = TPoint2{r.Float(n, "X", -1000.0f, 1000.0f), r.Float(n, "Y", -1000.0f, 1000.0f)};
  }
  // The element's name ends in X, yet it carries both the X and the Y of the offset.
  if (TXMLNode n = section.child("ShowPath_OffsetX")) o.FShowPath_Offset = r.Coord(n, -kCoord, kCoord);
  if (TXMLNode n = section.child("MapCentres")) {
    for (const TXMLNode& point : n.children("point")) {
      // Checked before each push, so the list stops at exactly 1024 points. Leaving the loop here
      // gives a single problem line however many points follow.
      if (o.FMapCentres.size() >= static_cast<size_t>(LocationMaxCentres)) {
        r.Problem("more than " + std::to_string(LocationMaxCentres) + " centres, the rest are ignored");
        break;
      }
      const float limit = static_cast<float>(kCoord);
      o.FMapCentres.push_back(TPoint2{r.Float(point, "x", -limit, limit), r.Float(point, "y", -limit, limit)});
    }
  }
}

// Fills the part shared by plain, blinked and transform sprites; the caller then reads the extra
// attributes of its own kind.
void ReadSpriteFields(const TXMLNode& n, TLocationObject_Sprite& s, TLocationReader& r) {
  s.ImageName = AttrCI(n, "ImageName");
  s.X = r.Int(n, "X", -kCoord, kCoord);
  s.Y = r.Int(n, "Y", -kCoord, kCoord);
  s.Z = r.Int(n, "Z", -kZLimit, kZLimit);
  s.ScaleX = r.Float(n, "ScaleX", -kScale, kScale);
  s.ScaleY = r.Float(n, "ScaleY", -kScale, kScale);
  s.Alpha = r.Int(n, "Alpha", 0, 255);
  s.Fx = r.Effect(n);
  s.AnimCount = r.Int(n, "AnimCount", 0, LocationMaxAnimCount);
  s.AnimSpeed = r.Float(n, "AnimSpeed", -64.0f, 64.0f);
  s.AnimPlayMode = r.PlayMode(n);
}

// Each kind of object has its own limit of 256 entries. The callers skip just the refused entry
// and go on, since later elements may belong to a list that still has room, so each refused entry
// gets its own problem line.
template <class T>
bool Room(const std::vector<T>& list, std::string_view what, TLocationReader& r) {
  if (list.size() < static_cast<size_t>(LocationMaxObjects)) return true;
  r.Problem("more than " + std::to_string(LocationMaxObjects) + " " + std::string(what) + " objects, refused");
  return false;
}

void ReadObjects(const TXMLNode& section, TLocationOptions& o, TLocationReader& r) {
  // The layout may be given here as well as in the settings. If both sections have it, the one
  // that comes later in the document wins.
  if (TXMLNode n = section.child("options")) o.FKind = r.Kind(n);
  // Entries keep the document's order within their list, and that order has meaning: on the train
  // layout the first "sprite" element is the wagon and the next two ride on it. Elements with
  // other names are passed over silently.
  for (const TXMLNode& n : section.children()) {
    if (n.type() != pugi::node_element) continue;
    const std::string_view name = n.name();
    if (name == "sprite") {
      if (!Room(o.FLocObjects_Sprite, name, r)) continue;
      TLocationObject_Sprite s;
      ReadSpriteFields(n, s, r);
      o.FLocObjects_Sprite.push_back(std::move(s));
    } else if (name == "blinkedsprite") {
      if (!Room(o.FLocObjects_BlinkedSprite, name, r)) continue;
      TLocationObject_BlinkedSprite s;
      ReadSpriteFields(n, s, r);
      s.BlinkOptions.Interval_min = r.Int(n, "Blink_Interval_min", 0, 1000000);
      s.BlinkOptions.Interval_max = r.Int(n, "Blink_Interval_max", 0, 1000000);
      // A blink that never advances would hold the sprite at its dimmed alpha for the whole level.
      s.BlinkOptions.Speed = r.Float(n, "Blink_Speed", 0.001f, 1.0f);
      // Counts the dips of one blink series. Because DoMove tests the count after a dip has
      // finished, 0 gives one dip just as 1 does.
      s.BlinkOptions.Count = r.Int(n, "Blink_Count", 0, 1000);
      s.BlinkOptions.AlphaMin = r.Int(n, "Blink_AlphaMin", 0, 255);
      o.FLocObjects_BlinkedSprite.push_back(std::move(s));
    } else if (name == "texOffset") {
      if (!Room(o.FLocObjects_TextureOffset, name, r)) continue;
      TLocationObject_TextureOffset t;
      t.ImageName = AttrCI(n, "ImageName");
      t.X = r.Int(n, "X", -kCoord, kCoord);
      t.Y = r.Int(n, "Y", -kCoord, kCoord);
      t.Z = r.Int(n, "Z", -kZLimit, kZLimit);
      t.Alpha = r.Int(n, "Alpha", 0, 255);
      t.Fx = r.Effect(n);
      t.Speed = TPoint2{r.Float(n, "Speed_x", -16.0f, 16.0f), r.Float(n, "Speed_y", -16.0f, 16.0f)};
      t.RenderSize = TPoint{r.Int(n, "RenderSize_x", 0, 2 * kCoord), r.Int(n, "RenderSize_y", 0, 2 * kCoord)};
      o.FLocObjects_TextureOffset.push_back(std::move(t));
    } else if (name == "transformsprite") {
      if (!Room(o.FLocObjects_TransformSprite, name, r)) continue;
      TLocationObject_TransformSprite s;
      ReadSpriteFields(n, s, r);
      // The document numbers the four transforms from 1 and the array from 0, so "ti_3_Speed"
      // lands in TransformInfo[2].
      for (int32_t i = 1; i <= 4; ++i) {
        const std::string prefix = "ti_" + std::to_string(i) + "_";
        TTransformInfo& t = s.TransformInfo[static_cast<size_t>(i - 1)];
        t.EnabledX = r.Bool(n, prefix + "EnabledX");
        t.EnabledY = r.Bool(n, prefix + "EnabledY");
        t.RadiusX = r.Float(n, prefix + "RadiusX", -1000.0f, 1000.0f);
        t.RadiusY = r.Float(n, prefix + "RadiusY", -1000.0f, 1000.0f);
        t.Speed = r.Float(n, prefix + "Speed", -1000.0f, 1000.0f);
      }
      o.FLocObjects_TransformSprite.push_back(std::move(s));
    } else if (name == "particle") {
      if (!Room(o.FLocObjects_Particles, name, r)) continue;
      TLocationObject_Particle p;
      p.System = AttrCI(n, "System");
      p.MaskImage = AttrCI(n, "MaskImage");
      p.Texture = AttrCI(n, "Texture");
      p.X = r.Int(n, "X", -kCoord, kCoord);
      p.Y = r.Int(n, "Y", -kCoord, kCoord);
      p.Z = r.Int(n, "Z", -kZLimit, kZLimit);
      p.Scale = r.Float(n, "Scale", -kScale, kScale);
      p.EmisionMultiply = r.Float(n, "EmisionMultiply", 0.0f, 100.0f);
      o.FLocObjects_Particles.push_back(std::move(p));
    }
  }
}

// Accepts both kinds of slash, so a name with a Windows path is shortened on any platform. A name
// without a slash is returned whole.
std::string FileNameOnly(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

void SetUpAnimation(TAnimatedSprite& sprite, const TLocationObject_Sprite& entry) {
  sprite.WriteImageName(entry.ImageName);
  sprite.WriteX(static_cast<float>(entry.X));
  sprite.WriteY(static_cast<float>(entry.Y));
  sprite.WriteZ(entry.Z);
  sprite.SetScaleX(entry.ScaleX);
  sprite.SetScaleY(entry.ScaleY);
  sprite.WriteAlpha(entry.Alpha);
  sprite.SetEffect(entry.Fx);
  sprite.SetAnimCount(entry.AnimCount);
  sprite.SetVisible(true);
  sprite.SetMoved(true);
  // With a count of 0 or 1 the picture stands still, and the entry's speed and play mode are not
  // applied.
  if (entry.AnimCount > 1) {
    sprite.SetAnimSpeed(entry.AnimSpeed);
    sprite.SetAnimPlayMode(entry.AnimPlayMode);
    sprite.SetAnimLooped(true);
    sprite.WriteAnimStart(0);
    sprite.SetAnimPos(0.0f);
    sprite.SetDoAnimate(true);
  }
}

}  // namespace

void ClearLocationOptions(TLocationOptions& options) { options = TLocationOptions{}; }

std::string LocationRecordName(int32_t number) { return "location_" + std::to_string(number) + ".xml"; }

// Ignores the folder and the case of the name. "location_3.xml" has 14 characters; without the 9
// of the prefix and the 4 of the suffix "3" is left, which gives 3. "location_13.xml" gives 0
// because 13 is above 12.
int32_t LocationNumberOf(std::string_view name) {
  const std::string file = LowerCaseASCII(FileNameOnly(name));
  constexpr std::string_view prefix = "location_", suffix = ".xml";
  // The length test demands at least one character between prefix and suffix, so "location_.xml"
  // is turned away before the parse.
  if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) || !file.ends_with(suffix)) return 0;
  const auto number = ParseInteger(std::string_view(file).substr(prefix.size(), file.size() - prefix.size() - suffix.size()));
  return number && *number >= 1 && *number <= 12 ? *number : 0;
}

// The options are cleared before anything can fail, so after a false return they hold start values
// and the file name, never parts of the previous location. For the same reason `name` must not be
// a view into a string of `options`.
bool LoadLocationFromMemory(std::string_view name, std::span<const uint8_t> bytes, TLocationOptions& options,
                            TLocationProblems* problems) {
  ClearLocationOptions(options);
  options.FLocationFileName = FileNameOnly(name);
  TLocationReader reader(options.FLocationFileName, problems);
  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(bytes.data(), bytes.size())) {
    reader.Problem("not a readable XML document (" + doc.Error() + ")");
    return false;
  }
  const TXMLNode root = doc.Root();
  if (LowerCaseASCII(root.name()) != "location") {
    reader.Problem("the root is not \"location\"");
    return false;
  }
  // Stays false when the root is right but holds neither section. Section names match in any case,
  // and a repeated section is read again over the first: single values are replaced, while centres
  // and objects are added.
  bool read = false;
  for (const TXMLNode& child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string section = LowerCaseASCII(child.name());
    if (section == "settings") {
      ReadSettings(child, options, reader);
      read = true;
    } else if (section == "objects") {
      ReadObjects(child, options, reader);
      read = true;
    }
  }
  return read;
}

bool LoadLocationFromArchive(std::string_view name, const platform::TArchive& archive, TLocationOptions& options,
                             TLocationProblems* problems) {
  const int32_t index = archive.IndexOf(name);
  std::vector<uint8_t> bytes;
  std::string error;
  // A missing record and a failed read end the same way: cleared options with the file name set,
  // and one problem line. The reader does not exist yet at this point, so the line is built and
  // reported by hand.
  if (index < 0 || !archive.ReadFile(index, bytes, &error)) {
    ClearLocationOptions(options);
    options.FLocationFileName = FileNameOnly(name);
    const std::string line = options.FLocationFileName + ": " + (index < 0 ? "missing from " + archive.Name() : error);
    platform::ReportLine(line);
    if (problems != nullptr) problems->push_back(line);
    return false;
  }
  return LoadLocationFromMemory(name, bytes, options, problems);
}

// --- Background objects ------------------------------------------------------------------------------

void TLocationObject::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // Off the train layout a plain sprite does nothing beyond its normal animation.
  if (isDead() || LocationOptions.FKind != lockind_Train) return;
  if (FIndex == 0) {
    // Each move adds 0.05, so the sine advances by 0.045 radians and one full swing of 1.5 units
    // up and down takes about 140 moves.
    FTimeCounter += 0.05;
    if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
    WriteY(static_cast<float>(FStartPos.y + 1.5 * std::sin(0.9 * FTimeCounter)));
  } else if ((FIndex == 1 || FIndex == 2) && !LocationObjects.empty()) {
    // For the two riders the document's position is an offset from the wagon, not a place on the
    // screen: an entry at (40, -30) with the wagon at (100, 600) stands at (140, 570). The front
    // of the list must therefore be object 0.
    const TLocationObject* wagon = LocationObjects.front();
    WriteX(FStartPos.x + wagon->X());
    WriteY(FStartPos.y + wagon->Y());
  }
}

// Alternates between waiting and blinking. While waiting, the counter grows by 0.1 per move, so an
// interval of 50 lasts about 500 moves. While blinking, the counter rests at 0, so the next wait
// begins when the series of dips has ended.
void TLocationBlinkedObject::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  if (!FBlinkedEffect) {
    FTimeCounter += 0.1f;
    if (FTimeCounter >= static_cast<float>(FInterval)) {
      // Interval_max is the size of the random part added to Interval_min, not an upper limit for
      // the sum. The value drawn here applies to the wait after this blink.
      FInterval = Random(FBlinkOptions.Interval_max) + FBlinkOptions.Interval_min;
      FTimeCounter = 0.0f;
      FBlinkedEffect = true;
    }
    return;
  }
  FFEffectCounter += FBlinkOptions.Speed;
  // The alpha drops at once and then climbs back in a straight line. With a start alpha of 255,
  // AlphaMin 55 and Speed 0.25 the steps are 105, 155, 205 and 255.
  WriteAlpha(RoundEven(static_cast<double>(FStartAlpha - FBlinkOptions.AlphaMin) * FFEffectCounter +
                       FBlinkOptions.AlphaMin));
  if (FFEffectCounter >= 1.0f) {
    // The last step may overshoot: with Speed 0.3 the counter ends near 1.2, which would give 295
    // in the example above, so the exact start alpha is written back.
    WriteAlpha(FStartAlpha);
    FFEffectCounter = 0.0f;
    ++FBlinkIndex;
    // The index starts at 1 and has already been raised, so a Count of 3 ends the series after the
    // third dip, when the index is 4.
    if (FBlinkIndex > FBlinkOptions.Count) {
      FBlinkIndex = 1;
      FBlinkedEffect = false;
    }
  }
}

// The particle manager can end a system by itself, so the pointer is used only after IsPSAlive has
// confirmed it.
TLocationParticleObject::~TLocationParticleObject() {
  if (FFx != nullptr && ParticleManager.IsPSAlive(FFx)) FFx->Kill();
  FFx = nullptr;
}

void TLocationParticleObject::DoMove(float MoveCount) {
  (void)MoveCount;
  if (isDead() || FFx == nullptr) return;
  // A system that has ended is forgotten for good; the object stays in its list and from then on
  // neither moves nor draws anything.
  if (!ParticleManager.IsPSAlive(FFx)) {
    FFx = nullptr;
    return;
  }
  // A fixed step per move, independent of MoveCount and equal to the step used to warm the system
  // up at creation.
  FFx->Update(0.01f);
}

void TLocationParticleObject::DoDraw() {
  if (FFx == nullptr || !ParticleManager.IsPSAlive(FFx)) return;
  const TSpriteEngine* engine = Engine();
  // The system is not shifted by the view on its own, so the negated view position is passed: with
  // ViewX at 200 it is drawn 200 units further left.
  FFx->Render(engine != nullptr ? -engine->ViewX() : 0.0f, engine != nullptr ? -engine->ViewY() : 0.0f);
}

// Without a scene engine nothing is created and no error is given. The sprites are appended to the
// global lists in the order of the entries.
void CreateLocationObjects(const TLocationOptions& options, const platform::TArchive* particlesLoc,
                           TMaskLookup maskPixels) {
  if (SceneEngine == nullptr) return;
  for (size_t i = 0; i < options.FLocObjects_Sprite.size(); ++i) {
    const TLocationObject_Sprite& entry = options.FLocObjects_Sprite[i];
    auto* sprite = CreateSprite<TLocationObject>(SceneEngine);
    SetUpAnimation(*sprite, entry);
    sprite->FIndex = static_cast<int32_t>(i);
    // DoMove computes positions from this value and not from the current one, so rocking and
    // riding do not accumulate drift.
    sprite->FStartPos = TPoint2{static_cast<float>(entry.X), static_cast<float>(entry.Y)};
    LocationObjects.push_back(sprite);
  }
  for (const TLocationObject_BlinkedSprite& entry : options.FLocObjects_BlinkedSprite) {
    auto* sprite = CreateSprite<TLocationBlinkedObject>(SceneEngine);
    SetUpAnimation(*sprite, entry);
    sprite->FBlinkOptions = entry.BlinkOptions;
    sprite->FStartAlpha = entry.Alpha;
    sprite->FInterval = Random(entry.BlinkOptions.Interval_max) + entry.BlinkOptions.Interval_min;
    // Starts part of the way into the first wait, so sprites with equal settings do not all blink
    // at the same moment.
    sprite->FTimeCounter = static_cast<float>(Random(entry.BlinkOptions.Interval_min));
    sprite->FBlinkedEffect = false;
    sprite->FBlinkIndex = 1;
    LocationBlinkedObjects.push_back(sprite);
  }
  for (const TLocationObject_TextureOffset& entry : options.FLocObjects_TextureOffset) {
    auto* sprite = CreateSprite<TLocationTexOffsetObject>(SceneEngine);
    sprite->WriteImageName(entry.ImageName);
    sprite->WriteX(static_cast<float>(entry.X));
    sprite->WriteY(static_cast<float>(entry.Y));
    sprite->WriteZ(entry.Z);
    sprite->WriteAlpha(entry.Alpha);
    sprite->SetEffect(entry.Fx);
    sprite->SetSpeed(entry.Speed);
    sprite->SetRenderSize(entry.RenderSize);
    sprite->SetVisible(true);
    sprite->SetMoved(true);
    LocationTexOffsetObjects.push_back(sprite);
  }
  for (size_t i = 0; i < options.FLocObjects_TransformSprite.size(); ++i) {
    const TLocationObject_TransformSprite& entry = options.FLocObjects_TransformSprite[i];
    auto* sprite = CreateSprite<TLocationTransformObject>(SceneEngine);
    SetUpAnimation(*sprite, entry);
    sprite->FIndex = static_cast<int32_t>(i);
    sprite->SetStartPos(TPoint2{static_cast<float>(entry.X), static_cast<float>(entry.Y)});
    sprite->WriteDrawMode(3);
    sprite->FTransformInfo = entry.TransformInfo;
    LocationTransformObjects.push_back(sprite);
  }
  for (const TLocationObject_Particle& entry : options.FLocObjects_Particles) {
    auto* object = CreateSprite<TLocationParticleObject>(SceneEngine);
    object->WriteZ(entry.Z);
    object->SetVisible(true);
    object->SetMoved(true);
    // Listed before the launch is tried, so FreeLocation also reaches an object whose system could
    // not be launched and whose FFx stays null.
    LocationParticleObjects.push_back(object);
    TXParticleSystem* system =
        ParticleManager.Launch(entry.System, TPoint2{static_cast<float>(entry.X), static_cast<float>(entry.Y)});
    if (system == nullptr) continue;
    object->FFx = system;
    system->SetManualRender(true);
    system->SetEmissionMultiply(entry.EmisionMultiply);
    // A texture name that is not found leaves the system with the texture it already has.
    if (!entry.Texture.empty() && SceneEngine->Images() != nullptr) {
      if (const platform::TImage* texture = SceneEngine->Images()->Find(entry.Texture)) system->WriteTexture(texture);
    }
    // The record's emitters first, then the mask: a record with its own emitters would otherwise erase
    // the mask's points.
    if (particlesLoc != nullptr) system->ParseEmittersRecord(entry.System, *particlesLoc);
    if (!entry.MaskImage.empty() && maskPixels != nullptr) {
      const TMaskPixels mask = maskPixels(entry.MaskImage);
      system->EmittersAddFromPixels(mask.Rgba, mask.Width, mask.Height, 0xFF000000u);
    }
    // Comes after both the record's emitters and the mask's points have been added, so that the
    // scale applies to them all.
    system->ScaleEmitters(TPoint2{entry.Scale, entry.Scale});
    // Started in its steady state, as if it had been running for ten seconds.
    for (int32_t i = 0; i < 1000; ++i) system->Update(0.01f);
  }
}

// A failed read does not stop the function: the options are then empty, so the creation step finds
// no entries. Problems are logged but not collected, as no list is passed on.
bool LoadLocation(std::string_view name, const platform::TArchive& locations, const platform::TArchive* particlesLoc,
                  TMaskLookup maskPixels) {
  LocationAmbience(msg_Start);
  CurrentLocationNumber = LocationNumberOf(name);
  const bool read = LoadLocationFromArchive(name, locations, LocationOptions);
  CreateLocationObjects(LocationOptions, particlesLoc, maskPixels);
  return read;
}

// LocationOptions and CurrentLocationNumber keep their values; only the ambience, the sprites and
// the particle systems end here.
void FreeLocation() {
  LocationAmbience(msg_Stop);
  // Generic because the five lists hold different pointer types, which all convert to TSprite*.
  // Dead marks the sprite, and the list is emptied so that no pointer is kept to it.
  auto kill = [](auto& list) {
    for (TSprite* sprite : list) sprite->Dead();
    list.clear();
  };
  // Must run before the particle list is emptied below, which would lose the way to the systems.
  // Clearing FFx keeps the object's destructor from handling the same system again.
  for (TLocationParticleObject* object : LocationParticleObjects) {
    if (object->FFx != nullptr && ParticleManager.IsPSAlive(object->FFx)) object->FFx->Kill();
    object->FFx = nullptr;
  }
  kill(LocationObjects);
  kill(LocationBlinkedObjects);
  kill(LocationTexOffsetObjects);
  kill(LocationTransformObjects);
  kill(LocationParticleObjects);
}

// `index` counts the "sprite" entries from 0. The position is the current one, so for the wagon it
// includes the rocking.
bool LocationObjectPosition(int32_t index, TPoint2& position) {
  if (index < 0 || static_cast<size_t>(index) >= LocationObjects.size()) {
    position = TPoint2{};
    return false;
  }
  position = TPoint2{LocationObjects[static_cast<size_t>(index)]->X(), LocationObjects[static_cast<size_t>(index)]->Y()};
  return true;
}

// Empties the lists without marking the sprites dead or stopping particle systems and ambience; a
// running level is ended with FreeLocation instead.
void ResetLocationModule() {
  ClearLocationOptions(LocationOptions);
  CurrentLocationNumber = 0;
  LocationObjects.clear();
  LocationBlinkedObjects.clear();
  LocationTexOffsetObjects.clear();
  LocationTransformObjects.clear();
  LocationParticleObjects.clear();
}

}  // namespace orvane
