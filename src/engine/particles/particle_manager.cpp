// The settings table, the effect archive reader and the 250 system slots.
#include "engine/particles/particle_manager.h"

#include <algorithm>
#include <utility>

#include "engine/numbers.h"
#include "engine/particles/effect_file.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/image_list.h"

namespace orvane {

TXParticleManager ParticleManager;

void ResetParticleManager() { ParticleManager.Clear(); }

TXParticleManager::TXParticleManager() = default;

TXParticleManager::~TXParticleManager() { KillAll(); }

int32_t TXParticleManager::ParticlesAlive() const {
  int32_t total = 0;
  for (int32_t i = 0; i < FSysCount; ++i) total += FSystems[static_cast<size_t>(i)]->ParticlesAlive();
  return total;
}

// Duplicates are not checked. A second entry with the same Uid is appended after the first, where
// only its index reaches it, because IndexOf stops at the first match.
int32_t TXParticleManager::Add(const TXParticleSettings& Settings) {
  FSettings.push_back(Settings);
  FSettings.back().Uid = LowerCaseASCII(Settings.Uid);
  return static_cast<int32_t>(FSettings.size()) - 1;
}

bool TXParticleManager::ParseXML(const platform::TXMLNode& Node, std::string_view Uid) {
  if (!Node) return false;
  // The reader has a capacity of 0 because it only has to hold settings: it is never started and
  // could not hold a particle.
  TXParticleSystem reader(0);
  reader.SetImages(FImages);
  if (!reader.ParseXML(Node, Uid)) return false;
  Add(reader.Settings());
  return true;
}

// Reads one record and, through its groups, the records it points to, depth first. Chain holds the
// lower-case names of the records now open, outermost first, and Out collects the settings in the
// order they are met. The log lines may use Chain.back() because the outermost call, with its
// empty Chain, cannot reach the lines that use it.
bool TXParticleManager::ReadRecord(std::string_view Name, const platform::TArchive& Archive,
                                   std::vector<std::string>& Chain, std::vector<TXParticleSettings>& Out) {
  const std::string key = LowerCaseASCII(Name);
  // Only the open records are searched, not all those read so far. A record that leads to itself
  // through A, B, A is refused, while a group that names B twice reads it twice.
  if (std::find(Chain.begin(), Chain.end(), key) != Chain.end()) {
    platform::ReportLine("Particle effect \"" + Chain.back() + "\": group source \"" + std::string(Name) +
                         "\" leads back to a record being read; refused");
    return false;
  }
  // The outermost record is read with an empty Chain and a source nested eight deep with eight
  // names in it, so the ninth level is the first to be refused.
  if (static_cast<int32_t>(Chain.size()) > kMaxEffectGroupDepth) {
    platform::ReportLine("Particle effect \"" + Chain.back() + "\": group source \"" + std::string(Name) +
                         "\" nests too deep; refused");
    return false;
  }
  const int32_t index = Archive.IndexOf(Name);
  if (index < 0) {
    // A missing outermost record gives only the false result. The log line is for a broken group
    // source, which the caller could not name.
    if (!Chain.empty()) {
      platform::ReportLine("Particle effect \"" + Chain.back() + "\": group source \"" + std::string(Name) +
                           "\" is not in " + Archive.Name());
    }
    return false;
  }
  std::string error;
  if (!Archive.ReadFile(index, FRecordBytes, &error)) {
    platform::ReportLine("Particle effect \"" + std::string(Name) + "\" skipped: " + error);
    return false;
  }
  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(FRecordBytes.data(), FRecordBytes.size())) {
    platform::ReportLine("Particle effect \"" + std::string(Name) + "\" skipped: " + doc.Error());
    return false;
  }
  const platform::TXMLNode root = doc.Root();
  const std::string rootName = LowerCaseASCII(platform::ElementName(root));
  if (rootName != "xparticles" && rootName != "unires") {
    platform::ReportLine("Particle effect \"" + std::string(Name) + "\" skipped: root <" +
                         platform::ElementName(root) + "> is not <xparticles>");
    return false;
  }

  // Pushed only after the root is accepted. No return stands between here and the pop, so Chain
  // comes back to the caller as it was.
  Chain.push_back(key);
  bool result = false;
  TXParticleSystem reader(0);
  reader.SetImages(FImages);
  for (const platform::TXMLNode& child : platform::ChildElements(root)) {
    const std::string name = LowerCaseASCII(platform::ElementName(child));
    if (name == "particle-group") {
      for (const platform::TXMLNode& particles : child.children("particles")) {
        result = ReadRecord(platform::AttrCI(particles, "source"), Archive, Chain, Out);
      }
    } else if (name == "xsettings") {
      // Name is the record being read at this depth, so settings reached through a group are filed
      // under the source's name and not under the group's.
      if (reader.ParseXML(child, Name)) {
        Out.push_back(reader.Settings());
        result = true;
      }
    }
  }
  Chain.pop_back();
  return result;
}

bool TXParticleManager::ParseXML_Record(std::string_view Name, const platform::TArchive& Archive) {
  std::vector<std::string> chain;
  // The settings gather in a local list, and FSettings is not touched until the whole recursion
  // has ended.
  std::vector<TXParticleSettings> read;
  const bool result = ReadRecord(Name, Archive, chain, read);
  for (const TXParticleSettings& settings : read) Add(settings);
  return result;
}

bool TXParticleManager::ParseAllXMLFilesFromArchive(const platform::TArchive& Archive, const TLoadingStep& Step) {
  for (int32_t i = 0; i < Archive.Count(); ++i) {
    const platform::TArchiveRecordInfo& info = Archive.Info(i);
    if (info.Kind == platform::TArchiveRecordKind::File) {
      ParseXML_Record(info.Key, Archive);
    } else {
      platform::ReportLine("Particle effect \"" + info.Key + "\" skipped: a picture in an effect archive");
    }
    // Runs for skipped records too, so the number of steps equals Archive.Count().
    if (Step) Step();
  }
  return true;
}

int32_t TXParticleManager::IndexOf(std::string_view Name) const {
  for (size_t i = 0; i < FSettings.size(); ++i) {
    if (SameTextCI(FSettings[i].Uid, Name)) return static_cast<int32_t>(i);
  }
  return -1;
}

// The pointer leads into the FSettings vector. Add may move that storage and Clear empties it, so
// do not keep the pointer across either call.
const TXParticleSettings* TXParticleManager::GetSettings(int32_t Index) const {
  if (Index < 0 || Index >= SettingsCount()) return nullptr;
  return &FSettings[static_cast<size_t>(Index)];
}

// Entries without a TexUid, or all of them when there is no picture list, lose their picture.
// Systems already launched work on their own copy of the settings and do not change.
void TXParticleManager::UpdateTextures() {
  for (TXParticleSettings& settings : FSettings) {
    settings.Texture = (FImages != nullptr && !settings.TexUid.empty()) ? FImages->Find(settings.TexUid) : nullptr;
  }
}

TXParticleSystem* TXParticleManager::Launch(std::string_view Name, TPoint2 Pos) {
  const int32_t index = IndexOf(Name);
  if (index < 0) {
    const std::string key = LowerCaseASCII(Name);
    // Names are remembered in lower case, so "Fire" and "fire" give one line between them. The
    // list lasts until Clear.
    if (std::find(FUnknownLogged.begin(), FUnknownLogged.end(), key) == FUnknownLogged.end()) {
      FUnknownLogged.push_back(key);
      platform::ReportLine("Particle effect \"" + std::string(Name) + "\" is not registered; nothing is shown");
    }
    return nullptr;
  }
  return Launch(index, Pos);
}

TXParticleSystem* TXParticleManager::Launch(int32_t Index, TPoint2 Pos) {
  const TXParticleSettings* settings = GetSettings(Index);
  return settings != nullptr ? LaunchEx(*settings, Pos) : nullptr;
}

TXParticleSystem* TXParticleManager::LaunchEx(const TXParticleSettings& Settings, TPoint2 Pos) {
  if (FSysCount >= kMaxParticleSystems) {
    if (!FFullLogged) {
      FFullLogged = true;
      platform::ReportLine("Particle manager: all 250 systems are in use; \"" + Settings.Uid + "\" is not shown");
    }
    return nullptr;
  }
  auto system = std::make_unique<TXParticleSystem>(kParticleCapacity);
  system->SetImages(FImages);
  system->SetCanvas(FCanvas);
  // Load has to come before Start, which reads the lifetime to decide whether the system runs at
  // all.
  system->Load(Settings);
  // Passing true shifts the previous location by the same amount as the position, so the first
  // particles are not strewn along a line from the starting place to Pos.
  system->MoveTo(Pos, true);
  system->Start();
  system->FSysIndex = FSysCount;
  system->FManagerPointer = this;
  system->FSerial = FNextSerial++;
  TXParticleSystem* result = system.get();
  FSystems[static_cast<size_t>(FSysCount)] = std::move(system);
  ++FSysCount;
  return result;
}

void TXParticleManager::Render(float dx, float dy) {
  for (int32_t i = 0; i < FSysCount; ++i) {
    TXParticleSystem* system = FSystems[static_cast<size_t>(i)].get();
    if (!system->ManualRender()) system->Render(dx, dy);
  }
}

void TXParticleManager::KillPS(TXParticleSystem* PS) {
  if (PS == nullptr) return;
  for (int32_t i = 0; i < FSysCount; ++i) {
    if (FSystems[static_cast<size_t>(i)].get() != PS) continue;
    const int32_t last = FSysCount - 1;
    FSystems[static_cast<size_t>(i)].reset();
    // With three live systems and slot 0 killed, the system of slot 2 moves to slot 0, its
    // FSysIndex becomes 0 and the count drops to 2. When the killed one is the last there is
    // nothing to move, and writing FSysIndex would go through an empty slot.
    if (i != last) {
      FSystems[static_cast<size_t>(i)] = std::move(FSystems[static_cast<size_t>(last)]);
      FSystems[static_cast<size_t>(i)]->FSysIndex = i;
    }
    FSysCount = last;
    FFullLogged = false;
    return;
  }
}

void TXParticleManager::KillAll() {
  for (int32_t i = 0; i < FSysCount; ++i) FSystems[static_cast<size_t>(i)].reset();
  FSysCount = 0;
  FFullLogged = false;
}

void TXParticleManager::Update(float DeltaTime) {
  int32_t i = 0;
  while (i < FSysCount) {
    TXParticleSystem* system = FSystems[static_cast<size_t>(i)].get();
    system->Update(DeltaTime);
    // A negative age means that emission has ended. The system's own Update may have just ended
    // it, so a system can be freed in the same pass. One whose lifetime is 0 never starts and goes
    // at the first pass.
    if (system->Age() < 0.0f && system->ParticlesAlive() == 0) {
      KillPS(system);  // the last system moves into slot i and is advanced next
    } else {
      ++i;
    }
  }
}

// Particles already in flight live out their time, and Update then frees each system once it is
// empty.
void TXParticleManager::StopAll() {
  for (int32_t i = 0; i < FSysCount; ++i) FSystems[static_cast<size_t>(i)]->Stop(false);
}

bool TXParticleManager::IsPSAlive(const TXParticleSystem* PS) const {
  if (PS == nullptr) return false;
  for (int32_t i = 0; i < FSysCount; ++i) {
    if (FSystems[static_cast<size_t>(i)].get() == PS) return true;
  }
  return false;
}

bool TXParticleManager::IsPSAlive(const TXParticleSystem* PS, uint64_t Serial) const {
  // The address is looked up first, so Serial() is read only from a system that still exists. Keep
  // this order.
  return IsPSAlive(PS) && PS->Serial() == Serial;
}

TXParticleSystem* TXParticleManager::GetSystem(int32_t Index) const {
  if (Index < 0 || Index >= FSysCount) return nullptr;
  return FSystems[static_cast<size_t>(Index)].get();
}

// FNextSerial keeps counting, so a serial noted before Clear cannot match a system launched after
// it.
void TXParticleManager::Clear() {
  KillAll();
  FSettings.clear();
  FUnknownLogged.clear();
  FImages = nullptr;
  FCanvas = nullptr;
}

}  // namespace orvane
