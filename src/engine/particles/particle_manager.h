// The particle manager: the table of named effect settings read from the effect archives, and the 250
// slots of running systems launched from them by name. The game has one, ParticleManager.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_system.h"
#include "platform/graphics_types.h"
#include "platform/xml.h"

namespace orvane {

namespace platform {
class Canvas;
class TArchive;
class TImageList;
}  // namespace platform

inline constexpr int32_t kMaxParticleSystems = 250;
// How deep "particle-group" sources may nest before the reader gives up on a branch.
inline constexpr int32_t kMaxEffectGroupDepth = 8;

// One step of the loading screen's progress bar; the loader calls it once after each record.
using TLoadingStep = std::function<void()>;

// Owns the launched systems (at most kMaxParticleSystems live at once, packed at the front of the
// table in launch order, the last moving into a freed slot) and the settings entries, which live until
// Clear(). The picture list and canvas are borrowed and handed to every launched system.
class TXParticleManager {
 public:
  TXParticleManager();
  ~TXParticleManager();
  TXParticleManager(const TXParticleManager&) = delete;
  TXParticleManager& operator=(const TXParticleManager&) = delete;

  [[nodiscard]] platform::TImageList* Images() const { return FImages; }
  void SetImages(platform::TImageList* Value) { FImages = Value; }
  [[nodiscard]] platform::Canvas* Canvas() const { return FCanvas; }
  void SetCanvas(platform::Canvas* Value) { FCanvas = Value; }

  [[nodiscard]] int32_t SystemCount() const { return FSysCount; }
  [[nodiscard]] int32_t SettingsCount() const { return static_cast<int32_t>(FSettings.size()); }
  // The sum over the live systems.
  [[nodiscard]] int32_t ParticlesAlive() const;

  // --- Settings --------------------------------------------------------------------------------------
  // Appends a copy with its Uid lower-cased; returns its index.
  int32_t Add(const TXParticleSettings& Settings);
  // Reads one "xsettings" element (with this manager's pictures) and adds it; false for a missing node.
  bool ParseXML(const platform::TXMLNode& Node, std::string_view Uid);
  // Reads record `Name` of `Archive`: every "xsettings" of its root becomes an entry named `Name`, and
  // every "particles" child of a "particle-group" reads the record its "source" names in its place. A
  // source that leads back to a record being read, or nests deeper than kMaxEffectGroupDepth, is
  // refused with a log line. False when the record is missing, unreadable or has another root; a record
  // is added whole or not at all.
  bool ParseXML_Record(std::string_view Name, const platform::TArchive& Archive);
  // Every record of the archive under its own key, in record order; a bad record is skipped with a log
  // line. `Step`, when given, runs once after each record (the loading screen's progress). Always true.
  bool ParseAllXMLFilesFromArchive(const platform::TArchive& Archive, const TLoadingStep& Step = {});
  // The first entry whose Uid equals Name without regard to ASCII case; -1 when none.
  [[nodiscard]] int32_t IndexOf(std::string_view Name) const;
  // nullptr outside 0..SettingsCount()-1.
  [[nodiscard]] const TXParticleSettings* GetSettings(int32_t Index) const;
  // Every entry's picture looked up again by its TexUid.
  void UpdateTextures();

  // --- Systems ---------------------------------------------------------------------------------------
  // A started system at Pos with the settings of effect `Name`, its single emitter at (0, 0) until the
  // owner reads the effect's emitters (ParseEmittersRecord). nullptr for an unknown name (logged once
  // per name) or when kMaxParticleSystems are live (logged once until a slot frees). The system stays
  // valid until its Kill(), KillPS, KillAll or Clear.
  TXParticleSystem* Launch(std::string_view Name, TPoint2 Pos);
  TXParticleSystem* Launch(int32_t Index, TPoint2 Pos);
  TXParticleSystem* LaunchEx(const TXParticleSettings& Settings, TPoint2 Pos);
  // Draws every live system that is not drawn manually, in slot order.
  void Render(float dx, float dy);
  // Frees PS when it is one of the live systems (looked up by identity); the last live system moves
  // into its slot. Anything else is ignored.
  void KillPS(TXParticleSystem* PS);
  void KillAll();
  // Advances every live system and frees those that are stopped and have no particle left.
  void Update(float DeltaTime);
  void StopAll();
  [[nodiscard]] bool IsPSAlive(const TXParticleSystem* PS) const;
  // The same, and it is still the system of that serial (not a later one at the same address).
  [[nodiscard]] bool IsPSAlive(const TXParticleSystem* PS, uint64_t Serial) const;
  // nullptr outside 0..SystemCount()-1.
  [[nodiscard]] TXParticleSystem* GetSystem(int32_t Index) const;

  // Kills every system and forgets every settings entry, the pictures and the canvas.
  void Clear();

 private:
  bool ReadRecord(std::string_view Name, const platform::TArchive& Archive, std::vector<std::string>& Chain,
                  std::vector<TXParticleSettings>& Out);

  platform::TImageList* FImages = nullptr;
  std::array<std::unique_ptr<TXParticleSystem>, kMaxParticleSystems> FSystems;
  std::vector<TXParticleSettings> FSettings;
  int32_t FSysCount = 0;
  platform::Canvas* FCanvas = nullptr;
  uint64_t FNextSerial = 1;
  bool FFullLogged = false;
  std::vector<std::string> FUnknownLogged;
  std::vector<uint8_t> FRecordBytes;  // reused between records
};

// The game's one manager.
extern TXParticleManager ParticleManager;
// Back to the start state: no systems, no settings, no pictures, no canvas.
void ResetParticleManager();

}  // namespace orvane
