// Reading effect descriptions: an "xsettings" element into settings, and "emitters" elements (inline
// points or a disk file) into a system's emitters. Every number is untrusted: unreadable values take
// the field's default and values far outside anything an effect uses are clamped, with one log line.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "engine/particles/effect_file.h"
#include "engine/particles/particle_system.h"
#include "engine/xml_values.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"

namespace orvane {
namespace {

using platform::TXMLNode;

// Far beyond any effect (time units, design units, degrees); keeps later sums finite.
constexpr float kFloatLimit = 1.0e6f;
// 2^16 is 65536, the number spelled out in the message of AppendPoints; change both together.
constexpr size_t kMaxEmitters = 1u << 16;

// Shared by all particle systems. While it is empty, ReadSourceFile reads nothing, so it has to be
// set before effects with a "source" are parsed.
std::filesystem::path GEmitterSourceFolder;

// Reads typed attributes for one effect and gathers clamped values into a single log line, written
// by the destructor. Pass it by reference, as ReadRange does: a copy would report a second time.
class TValueReader {
 public:
  explicit TValueReader(std::string_view what) : FWhat(what) {}
  ~TValueReader() {
    if (FClamped) {
      platform::ReportLine("Particle effect \"" + FWhat + "\": values out of range were clamped (" + FFirst + ")");
    }
  }

  // A missing attribute and an unreadable one both give the fallback. ParseSingleDef yields
  // neither NaN nor infinity from a text, so the two comparisons suffice: "5e6" becomes 1000000
  // and is noted.
  float Single(const TXMLNode& node, std::string_view name, float fallback) {
    const std::string text = platform::AttrCI(node, name);
    if (text.empty()) return fallback;
    const float value = ParseSingleDef(text, fallback);
    if (value > kFloatLimit || value < -kFloatLimit) {
      Note(name);
      return std::clamp(value, -kFloatLimit, kFloatLimit);
    }
    return value;
  }
  // The text is in degrees, and clamping happens before the conversion: 90 becomes about 1.5708. A
  // missing attribute gives 0.
  float Radians(const TXMLNode& node, std::string_view name) {
    return Single(node, name, 0.0f) / 180.0f * std::numbers::pi_v<float>;
  }
  // Accepts "$" hex, so "$10" is 16. kFloatLimit does not apply here; the int32 range is the only
  // limit.
  int32_t Integer(const TXMLNode& node, std::string_view name, int32_t fallback) {
    const std::string text = platform::AttrCI(node, name);
    return text.empty() ? fallback : ParseIntegerDef(text, fallback, true);
  }
  uint32_t Colour(const TXMLNode& node, std::string_view name) {
    const std::string text = platform::AttrCI(node, name);
    if (text.empty()) return 0;
    if (const auto value = ParseCardinal(text, true)) return *value;
    // Catches negative numbers, which ParseCardinal refuses: "-1" becomes 0xFFFFFFFF.
    if (const auto value = ParseInteger(text, true)) return static_cast<uint32_t>(*value);
    return 0;
  }
  bool Boolean(const TXMLNode& node, std::string_view name) { return TextToBoolean(platform::AttrCI(node, name)); }
  // A missing coordinate is 1, not 0, which suits the scale points this is used for: an element
  // with only x keeps y at full size.
  TPoint2 Point(const TXMLNode& node) { return TPoint2{Single(node, "x", 1.0f), Single(node, "y", 1.0f)}; }

 private:
  void Note(std::string_view name) {
    // Only the first clamped attribute is named in the report; later ones change nothing.
    if (!FClamped) FFirst.assign(name);
    FClamped = true;
  }
  std::string FWhat;
  std::string FFirst;
  bool FClamped = false;
};

// An absent element leaves min and max as the caller had them, which is 0 in ReadParticleSettings.
// If the element exists, a missing bound becomes 0.
void ReadRange(TValueReader& read, const TXMLNode& forces, const char* name, float& min, float& max) {
  const TXMLNode node = forces.child(name);
  if (!node) return;
  min = read.Single(node, "min", 0.0f);
  max = read.Single(node, "max", 0.0f);
}

// Adds to whatever out already holds, so the limit covers points from a source file and inline
// points together. On false the points taken so far stay in out.
bool AppendPoints(const TXMLNode& emitters, TEmitters& out, std::string_view what) {
  for (const TXMLNode& point : emitters.children("point")) {
    // Checked before adding, so exactly 65536 points are accepted and only a further one triggers
    // the message.
    if (out.size() >= kMaxEmitters) {
      platform::ReportLine("Particle emitters \"" + std::string(what) + "\": more than 65536 points, the rest ignored");
      return false;
    }
    // Rounded to whole offsets; RoundEven saturates, so no point is undefined.
    const float x = ParseSingleDef(platform::AttrCI(point, "x"), 0.0f);
    const float y = ParseSingleDef(platform::AttrCI(point, "y"), 0.0f);
    out.push_back(TPoint{RoundEven(x), RoundEven(y)});
  }
  return true;
}

// The points of a disk file's root "emitters" element. Its own "source" is not followed: sources go
// one level deep, so a file cannot lead back to itself.
void ReadSourceFile(std::string_view source, TEmitters& out) {
  // Without a folder the source is passed over silently, and the inline points are still read by
  // the caller.
  if (GEmitterSourceFolder.empty()) return;
  const std::filesystem::path path = GEmitterSourceFolder / std::filesystem::path(std::string(source));
  std::error_code error;
  // The error_code overload reports failure without throwing. A missing file adds no points and
  // logs nothing.
  if (!std::filesystem::is_regular_file(path, error)) return;
  platform::TXMLDocument doc;
  if (!doc.LoadFromFile(path)) {
    platform::ReportLine("Particle emitters \"" + path.string() + "\" skipped: " + doc.Error());
    return;
  }
  const TXMLNode root = doc.Root();
  // The element may be the root itself or a direct child of it. The root's name is compared
  // exactly, without the lowercasing used for "xsettings".
  const TXMLNode emitters = platform::ElementName(root) == "emitters" ? root : root.child("emitters");
  if (!emitters) return;
  // This only logs; the file's own points are still appended below.
  if (!platform::AttrCI(emitters, "source").empty()) {
    platform::ReportLine("Particle emitters \"" + path.string() + "\": a nested source is not followed");
  }
  AppendPoints(emitters, out, path.string());
}

}  // namespace

void SetEmitterSourceFolder(const std::filesystem::path& Folder) { GEmitterSourceFolder = Folder; }

// Fills a local copy and moves it to Out at the end, so Out is untouched when the element is
// refused.
bool ReadParticleSettings(const platform::TXMLNode& Node, std::string_view Uid, TXParticleSettings& Out) {
  if (!Node || LowerCaseASCII(platform::ElementName(Node)) != "xsettings") return false;
  TXParticleSettings s;  // all zero: an element that is absent leaves its fields at 0
  const TXMLNode system = Node.child("system");
  // A Uid given by the caller wins over the one in the file. It is settled before the reader is
  // made, because the reader's report names it.
  s.Uid = Uid.empty() ? platform::AttrCI(system, "uid") : std::string(Uid);
  // The reader keeps its own copy of the name, so moving s out below does not disturb the report
  // written on return.
  TValueReader read(s.Uid);
  if (system) {
    s.LifeTime = read.Single(system, "lifetime", 0.0f);
    s.BackwardRender = read.Boolean(system, "backwardrender");
  }
  if (const TXMLNode texture = Node.child("texture")) {
    s.TexUid = platform::AttrCI(texture, "image");
    s.Pattern = read.Integer(texture, "pattern", 0);
    s.DrawFx = static_cast<TBlendingEffect>(TextToBlendMode(platform::AttrCI(texture, "drawfx")));
  } else {
    // Without a texture element the blend mode is set explicitly and not left at its start value.
    s.DrawFx = beUnknown;
  }
  if (const TXMLNode particle = Node.child("particle")) {
    s.ParticleLifeMin = read.Single(particle, "lifemin", 0.0f);
    s.ParticleLifeMax = read.Single(particle, "lifemax", 0.0f);
    s.Middle = read.Single(particle, "middle", 0.0f);
  }
  if (const TXMLNode color = Node.child("color")) {
    s.ColorStart = read.Colour(color, "start");
    s.ColorMid = read.Colour(color, "mid");
    s.ColorEnd = read.Colour(color, "end");
    s.ColorRnd = read.Single(color, "rnd", 0.0f);
  }
  if (const TXMLNode anim = Node.child("anim")) s.FrameEnd = read.Integer(anim, "frameend", 0);
  if (const TXMLNode emission = Node.child("emission")) {
    s.EmissionRate = read.Integer(emission, "rate", 0);
    s.Direction = read.Radians(emission, "direction");
    s.Relative = read.Boolean(emission, "relative");
    s.Spread = read.Radians(emission, "spread");
    if (const TXMLNode threads = emission.child("threads")) {
      // The count is 1 when the threads element lacks the attribute, but stays 0 when the element
      // itself is absent.
      s.ThreadCount = read.Integer(threads, "count", 1);
      s.ThreadIndexed = read.Boolean(threads, "indexed");
    }
  }
  if (const TXMLNode scale = Node.child("scale")) {
    s.ScaleRnd = read.Single(scale, "rnd", 0.0f);
    // An absent start, mid or end point means full size (1, 1). This holds only inside a scale
    // element; without one all three stay at 0.
    const auto point = [&](const char* name) {
      const TXMLNode child = scale.child(name);
      return child ? read.Point(child) : TPoint2{1.0f, 1.0f};
    };
    s.ScaleStart = point("start");
    s.ScaleMid = point("mid");
    s.ScaleEnd = point("end");
  }
  if (const TXMLNode spin = Node.child("spin")) {
    s.SpinMin = read.Radians(spin, "min");
    s.SpinMax = read.Radians(spin, "max");
  }
  if (const TXMLNode forces = Node.child("forces")) {
    ReadRange(read, forces, "velocity", s.VelMin, s.VelMax);
    ReadRange(read, forces, "gravity", s.GravityMin, s.GravityMax);
    ReadRange(read, forces, "accel", s.AccelMin, s.AccelMax);
    ReadRange(read, forces, "tangaccel", s.TangAccelMin, s.TangAccelMax);
  }
  if (const TXMLNode clip = Node.child("cliprect")) {
    s.ClipRect = TRect{read.Integer(clip, "left", 0), read.Integer(clip, "top", 0), read.Integer(clip, "right", 0),
                       read.Integer(clip, "bottom", 0)};
  }
  Out = std::move(s);
  return true;
}

// Refuses a wrong element before the system is touched. The emitters are settled first, then the
// settings are loaded and the texture is updated.
bool TXParticleSystem::ParseXML(const platform::TXMLNode& Node, std::string_view Uid) {
  TXParticleSettings settings;
  if (!ReadParticleSettings(Node, Uid, settings)) return false;
  // Without an emitters element the system keeps the emitters it already has.
  if (const TXMLNode emitters = Node.child("emitters")) ParseEmittersXML(emitters);
  // Guarantees at least one emitter, at offset (0, 0), even when an emitters element held no
  // points.
  if (FEmitters.empty()) FEmitters.push_back(TPoint{0, 0});
  Load(settings);
  UpdateTexture();
  return true;
}

// Builds a fresh list and swaps it in, so parsing again replaces the old points instead of adding
// to them. Points from the source file come before the inline ones, and an element without points
// leaves the list empty.
bool TXParticleSystem::ParseEmittersXML(const platform::TXMLNode& Node) {
  if (!Node || platform::ElementName(Node) != "emitters") return false;
  TEmitters emitters;
  const std::string source = platform::AttrCI(Node, "source");
  if (!source.empty()) ReadSourceFile(source, emitters);
  AppendPoints(Node, emitters, Name());
  FEmitters = std::move(emitters);
  return true;
}

// The parameter Name hides the system's own Name() in this function. A record that is absent or
// has the wrong root returns false silently, while a failed read or parse is logged; in all these
// cases the current emitters stay.
bool TXParticleSystem::ParseEmittersRecord(std::string_view Name, const platform::TArchive& Archive) {
  const int32_t index = Archive.IndexOf(Name);
  if (index < 0) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!Archive.ReadFile(index, bytes, &error)) {
    platform::ReportLine("Particle emitters \"" + std::string(Name) + "\" skipped: " + error);
    return false;
  }
  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(bytes.data(), bytes.size())) {
    platform::ReportLine("Particle emitters \"" + std::string(Name) + "\" skipped: " + doc.Error());
    return false;
  }
  const TXMLNode root = doc.Root();
  if (LowerCaseASCII(platform::ElementName(root)) != "xparticles") return false;
  const TXMLNode emitters = root.child("emitters");
  if (!emitters) return false;
  // Going through ParseEmittersXML means a "source" attribute in the record is followed too.
  return ParseEmittersXML(emitters);
}

}  // namespace orvane
