/*
 * Tests the sound service on a fake voice device, without audio hardware or real time. Init builds
 * in-memory archives from the catalogue, installs a factory for the fake device and lets InitSound
 * load everything. Tests then give commands and read the results from the service's global engine
 * tables and from the device's voices. Clock is shared between fixture and device: Steps moves it
 * together with UpdateSound, while adding to Clock alone lets sounds play on without advancing a
 * fade. The service, options, random numbers, log sink and program folder are global, so SetUp and
 * TearDown have to reset or restore them around each test.
 */
#include "shell/sound_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/sound_voice.h"
#include "shell/level_data.h"
#include "shell/options.h"
#include "shell/profiles.h"

namespace orvane {
namespace {
namespace fs = std::filesystem;
using platform::TSoundStop;

// A voice device on a fake clock. A "sound" is the text "fake:<milliseconds>"; anything else fails to
// decode. A voice plays from its start offset at its pitch; a one-shot ends at the sound's length.
class TFakeDevice final : public platform::TVoiceDevice {
 public:
  // What one voice is playing. The position is not stored but computed from Offset0, Start0 and
  // Pitch, so a change to any of these while the voice sounds has to rebase the others. Start
  // fills the struct by position, so the order of the fields matters.
  struct TVoice {
    int32_t Sound = -1;
    bool Active = false;
    bool Loop = false;
    float Gain = 1.0f;
    float Pitch = 1.0f;
    double Offset0 = 0.0;  // seconds at Start0
    double Start0 = 0.0;   // clock seconds
  };
  // The clock is borrowed from the fixture and read at each query. The number of voices is fixed
  // here, so pointers to elements of Voices stay valid while the device lives.
  explicit TFakeDevice(int32_t voices, double* clock) : FClock(clock), Voices(static_cast<size_t>(voices)) {}

  bool IsOpen() const override { return true; }
  std::string Name() const override { return "fake"; }
  int32_t VoiceCount() const override { return static_cast<int32_t>(Voices.size()); }
  int32_t LoadSound(std::span<const uint8_t> ogg, std::string* error) override {
    const std::string text(ogg.begin(), ogg.end());
    int32_t ms = 0;
    // The prefix check must come first: it guarantees the five characters that the number parsing
    // skips. A length of zero or less is refused like text that is no number.
    if (text.rfind("fake:", 0) != 0 ||
        std::from_chars(text.data() + 5, text.data() + text.size(), ms).ec != std::errc() || ms <= 0) {
      if (error) *error = "not a sound";
      return -1;
    }
    // The id is the index into Lengths. A refused sound adds nothing, so ids count only successful
    // loads.
    Lengths.push_back(ms / 1000.0);
    return static_cast<int32_t>(Lengths.size()) - 1;
  }
  double SoundSeconds(int32_t sound) const override { return Lengths.at(static_cast<size_t>(sound)); }
  // Overwrites the voice whole, even one that is still sounding. Starts counts these calls, so a
  // test can prove that a command started nothing.
  void Start(int32_t voice, int32_t sound, bool loop, float gain, float pitch, double offset) override {
    Voices.at(static_cast<size_t>(voice)) = {sound, true, loop, gain, pitch, offset, *FClock};
    ++Starts;
  }
  void Stop(int32_t voice) override { Voices.at(static_cast<size_t>(voice)).Active = false; }
  void SetGain(int32_t voice, float gain) override { Voices.at(static_cast<size_t>(voice)).Gain = gain; }
  void SetPitch(int32_t voice, float pitch) override {
    TVoice& v = Voices.at(static_cast<size_t>(voice));
    // The position reached so far is fixed before the pitch changes; otherwise the new pitch would
    // apply to the time already played. After 2 s at pitch 1, one more second at 1.5 gives 2 + 1.5
    // = 3.5, not 3 x 1.5 = 4.5.
    v.Offset0 = Raw(v);
    v.Start0 = *FClock;
    v.Pitch = pitch;
  }
  void SetOffset(int32_t voice, double seconds) override {
    TVoice& v = Voices.at(static_cast<size_t>(voice));
    // A voice that is stopped or has run out ignores the seek, so seeking cannot bring it back.
    if (!IsPlaying(voice)) return;
    v.Offset0 = seconds;
    v.Start0 = *FClock;
  }
  bool IsPlaying(int32_t voice) override {
    TVoice& v = Voices.at(static_cast<size_t>(voice));
    // A one-shot ends only when somebody asks: until then Active stays true past its length.
    // Active is tested first because an unused voice has Sound -1, which must not index Lengths.
    if (v.Active && !v.Loop && Raw(v) >= Lengths[static_cast<size_t>(v.Sound)]) v.Active = false;
    return v.Active;
  }
  double Offset(int32_t voice) override {
    if (!IsPlaying(voice)) return 0.0;
    const TVoice& v = Voices[static_cast<size_t>(voice)];
    // Wraps the position of a loop: 23 s into a ten-second loop is 3 s. A one-shot that still
    // plays is below its length, so it is unaffected.
    return std::fmod(Raw(v), Lengths[static_cast<size_t>(v.Sound)]);
  }
  void Pump() override { ++Pumps; }

  double* FClock;
  std::vector<TVoice> Voices;
  std::vector<double> Lengths;
  int32_t Starts = 0;
  int32_t Pumps = 0;

 private:
  // Seconds played since the sound's beginning, not wrapped for loops. IsPlaying needs it that way
  // to see that a one-shot has passed its end.
  double Raw(const TVoice& v) const { return v.Offset0 + (*FClock - v.Start0) * v.Pitch; }
};

// The catalogue as data: the tracks are a minute long, the loops ten seconds, effects one second.
std::string FakeLength(TSoundKind kind) {
  switch (kind) {
    case TSoundKind::Music: return "fake:60000";
    case TSoundKind::Ambience: return "fake:10000";
    default: return "fake:1000";
  }
}

// Builds an archive with the catalogue's files of one kind. `replaced` swaps the content of single
// files by name; a name that is not in the catalogue under this kind has no effect.
platform::TArchive MakeArchive(TSoundKind kind, const std::map<std::string, std::string>& replaced = {}) {
  platform::TArchiveWriter writer;
  for (const auto& entry : SoundCatalogue()) {
    if (entry.Kind != kind) continue;
    std::string bytes = FakeLength(kind);
    if (auto it = replaced.find(std::string(entry.FileName)); it != replaced.end()) {
      if (it->second.empty()) continue;  // left out of the archive
      bytes = it->second;
    }
    EXPECT_TRUE(writer.AddFile(entry.FileName,
                               {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                               platform::TArchiveEncoding::Stored, nullptr));
  }
  auto archive = platform::TArchive::OpenMemory(writer.Bytes(), "test.dan", nullptr);
  EXPECT_TRUE(archive.has_value());
  // A function that returns a value cannot use ASSERT, so a failed open is recorded above and an
  // empty archive goes back instead of a dereferenced empty optional.
  return archive ? *archive : platform::TArchive();
}

// Holds the clock, the archives, the captured log and a temporary program folder. Tests that need
// the loaded catalogue call Init themselves, because some write loose files or choose another
// device first.
class SoundServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSoundService();
    ResetOptionsState();
    ResetLevelDataModule();
    // A fixed seed makes the random choice of match sounds the same in each run.
    SeedRandom(7);
    // The process id keeps test processes that run side by side out of each other's folder.
    // Whatever an earlier process with the same id left there is removed first.
    FFolder = fs::temp_directory_path() / ("orv_sound_" + std::to_string(::getpid()));
    fs::remove_all(FFolder);
    fs::create_directories(FFolder);
    platform::OverrideProgramFolder(FFolder);
    // Keeps the log lines for Logged and remembers the previous sink for TearDown.
    FOldSink = platform::SetLogSink([this](std::string_view line) { Lines.emplace_back(line); });
  }
  void TearDown() override {
    // The service is reset while the capturing sink is still in place. The factory and the sink
    // both capture this fixture, so they must be replaced before it is destroyed.
    ResetSoundService();
    SetSoundDeviceFactory({});
    platform::SetLogSink(FOldSink);
    platform::OverrideProgramFolder({});
    ResetRandom();
    fs::remove_all(FFolder);
  }

  // Loads the catalogue over a fake device with `voices` voices; returns the progress steps.
  int32_t Init(int32_t voices = 256, std::map<std::string, std::string> sfxReplaced = {}) {
    // The service owns the device; Device is only a view into it. The factory has to be set before
    // InitSound, which asks it for the device.
    SetSoundDeviceFactory([this, voices] {
      auto device = std::make_unique<TFakeDevice>(voices, &Clock);
      Device = device.get();
      return device;
    });
    Music = MakeArchive(TSoundKind::Music);
    Sfx = MakeArchive(TSoundKind::SoundFx, sfxReplaced);
    Ambience = MakeArchive(TSoundKind::Ambience);
    int32_t steps = 0;
    InitSound({&Music, &Sfx, &Ambience}, [&steps] { ++steps; });
    return steps;
  }
  // To be called before Init, which looks for the loose files. The stream is a temporary, so the
  // file is written and closed when the statement ends.
  void WriteLoose(const std::string& relative, const std::string& text) {
    fs::create_directories((FFolder / relative).parent_path());
    std::ofstream(FFolder / relative, std::ios::binary) << text;
  }

  // One process step of 1/60 s.
  void Steps(int32_t n) {
    // The clock moves before each update, so n steps mean n updates and n/60 s of play time. Fades
    // count the updates and positions follow the clock.
    for (int32_t i = 0; i < n; ++i) {
      Clock += 1.0 / 60.0;
      UpdateSound();
    }
  }
  // The voice of a sound whose first source sounds. The fake's sound ids and the library's handles
  // coincide: both count the loads that succeeded, in order.
  TFakeDevice::TVoice* VoiceOf(TSoundHandle sound, int32_t slot) {
    // Asking the library first also retires a one-shot that has run out. The search then goes by
    // sound and not by slot, so the result is clear only while a single source of that sound
    // plays.
    if (!SoundVoices()->IsPlaying(sound, slot)) return nullptr;
    for (auto& v : Device->Voices)
      if (v.Active && v.Sound == sound) return &v;
    return nullptr;
  }
  TFakeDevice::TVoice* MusicVoice(int32_t index) { return VoiceOf(MusicEngine[index].FSound, 0); }
  TFakeDevice::TVoice* AmbienceVoice(int32_t index) { return VoiceOf(AmbienceEngine[index].FSound, 0); }
  // Counts the sources of an effect that sound now, whereas IsSoundFxPlaying reports on the first
  // source alone.
  int32_t PlayingSlots(int32_t fx) {
    int32_t n = 0;
    for (int32_t i = 0; i < SoundFxEngine[fx].FSources; ++i) n += SoundVoices()->IsPlaying(SoundFxEngine[fx].FSound, i);
    return n;
  }
  bool Logged(std::string_view part) const {
    for (const auto& line : Lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Starts an effect at normal pitch; the defaults are a one-shot at full volume.
  void StartFx(int32_t index, bool loop = false, float volume = 1.0f) {
    SoundFxCommand(msg_Start, index, loop, volume, 1.0f);
  }

  // Fake time in seconds, read by the device through a pointer.
  double Clock = 0.0;
  TFakeDevice* Device = nullptr;
  platform::TArchive Music, Sfx, Ambience;
  std::vector<std::string> Lines;
  fs::path FFolder;
  platform::TLogSink FOldSink;
};

// ----- Catalogue and loading -----

TEST_F(SoundServiceTest, CatalogueIndicesNameTheirFilesAndSourceCounts) {
  // One progress step for each catalogue entry: 8 tracks, 85 effects and 10 ambiences.
  ASSERT_EQ(Init(), 103);
  struct TCase {
    int32_t Index;
    TSoundKind Kind;
    const char* Name;
    int32_t Sources;
  };
  const TCase cases[] = {
      {MainMenu, TSoundKind::Music, "MainMenu.ogg", 1},
      {Map, TSoundKind::Music, "Map.ogg", 1},
      {Game_[1], TSoundKind::Music, "Game_1.ogg", 1},
      {Game_[6], TSoundKind::Music, "Game_6.ogg", 1},
      {ambience_day, TSoundKind::Ambience, "ambience_day.ogg", 1},
      {ambience_map, TSoundKind::Ambience, "ambience_map.ogg", 1},
      {ambience_rain, TSoundKind::Ambience, "ambience_rain.ogg", 1},
      {sfx_button_click, TSoundKind::SoundFx, "sfx_button_click.ogg", 3},
      {sfx_start_game, TSoundKind::SoundFx, "sfx_start_game.ogg", 2},
      {sfx_bird_match_[1], TSoundKind::SoundFx, "sfx_bird_match_1.ogg", 4},
      {sfx_bird_match_[5], TSoundKind::SoundFx, "sfx_bird_match_5.ogg", 4},
      {sfx_bird_pick, TSoundKind::SoundFx, "sfx_bird_pick.ogg", 5},
      {sfx_cat_match_[4], TSoundKind::SoundFx, "sfx_cat_match_4.ogg", 3},
      {sfx_bomba_exp, TSoundKind::SoundFx, "sfx_bomba_exp.ogg", 10},
      {sfx_fireworks_exp, TSoundKind::SoundFx, "sfx_fireworks_exp.ogg", 25},
      {sfx_lightning_target_[3], TSoundKind::SoundFx, "sfx_lightning_target_3.ogg", 7},
      {sfx_paint_drop, TSoundKind::SoundFx, "sfx_paint_drop.ogg", 7},
      {sfx_wall_destroy, TSoundKind::SoundFx, "sfx_wall_destroy.ogg", 20},
      {sfx_message, TSoundKind::SoundFx, "sfx_message.ogg", 1},
      {sfx_dialog_voice_[1], TSoundKind::SoundFx, "sfx_dialog_voice_1.ogg", 1},
      {sfx_dialog_voice_[8], TSoundKind::SoundFx, "sfx_dialog_voice_8.ogg", 1},
      {sfx_cat_drop, TSoundKind::SoundFx, "sfx_cat_drop.ogg", 10},
      {sfx_result_score, TSoundKind::SoundFx, "sfx_result_score.ogg", 20},
      {sfx_win, TSoundKind::SoundFx, "sfx_win.ogg", 1},
      {sfx_intro_1, TSoundKind::SoundFx, "sfx_intro_1.ogg", 1},
      {sfx_outro_4, TSoundKind::SoundFx, "sfx_outro_4.ogg", 1},
  };
  // Uses at() so that an index constant outside its table throws instead of reading past the end.
  // Music and ambience carry no source count, so theirs stays 1.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string name;
    int32_t sources = 1;
    switch (c.Kind) {
      case TSoundKind::Music: name = MusicEngine.at(c.Index).FFileName; break;
      case TSoundKind::Ambience: name = AmbienceEngine.at(c.Index).FFileName; break;
      case TSoundKind::SoundFx:
        name = SoundFxEngine.at(c.Index).FFileName;
        sources = SoundFxEngine.at(c.Index).FSources;
        break;
    }
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(sources, c.Sources);
  }
  EXPECT_EQ(MusicEngine.size(), 8u);
  EXPECT_EQ(AmbienceEngine.size(), 10u);
  ASSERT_EQ(SoundFxEngine.size(), 85u);
  int32_t totalSources = 0;
  // Each loaded effect must have as many slots in the voice library as its entry states, 303 over
  // the whole table.
  for (const auto& s : SoundFxEngine) {
    totalSources += s.FSources;
    EXPECT_GE(s.FSound, 0) << s.FFileName;
    EXPECT_EQ(SoundVoices()->SlotCount(s.FSound), s.FSources);
  }
  EXPECT_EQ(totalSources, 303);
  EXPECT_TRUE(SoundReady);
  EXPECT_FALSE(GameOptions.SoundsOff);
}

TEST_F(SoundServiceTest, LooseFilesOverrideTheArchiveAndBadFilesAreSkippedWithALogLine) {
  // The folder is written in another case than the game asks for: the lookup ignores case.
  WriteLoose("Data/music/MainMenu.ogg", "fake:56000");
  WriteLoose("Data/sfx/SFX_WIN.OGG", "garbage");  // undecodable: the archive copy is used instead
  // Damages one archive file and leaves another out. Both still count as progress steps, so the
  // total stays 103.
  const int32_t steps = Init(256, {{"sfx_gameover.ogg", "also garbage"}, {"sfx_growup.ogg", ""}});
  EXPECT_EQ(steps, 103);
  // 56 s instead of the archive's 60 s proves that the loose file was the one loaded.
  EXPECT_DOUBLE_EQ(Device->SoundSeconds(MusicEngine[MainMenu].FSound), 56.0);
  EXPECT_GE(SoundFxEngine[sfx_win].FSound, 0);
  // The log names the path as the game asks for it, not as the file is spelt on disk.
  EXPECT_TRUE(Logged("Data\\SFX\\sfx_win.ogg"));
  EXPECT_EQ(SoundFxEngine[sfx_gameover].FSound, -1);
  EXPECT_TRUE(Logged("sfx_gameover.ogg\" could not be decoded"));
  EXPECT_EQ(SoundFxEngine[sfx_growup].FSound, -1);
  EXPECT_TRUE(Logged("sfx_growup.ogg\" is missing"));
  // The silent entries take every command quietly; the rest of the catalogue plays.
  StartFx(sfx_gameover);
  SoundFxCommand(msg_StopLast, sfx_growup, false, 1.0f, 1.0f);
  EXPECT_FALSE(IsSoundFxPlaying(sfx_gameover));
  StartFx(sfx_win);
  EXPECT_TRUE(IsSoundFxPlaying(sfx_win));
}

TEST_F(SoundServiceTest, WithoutADeviceEverythingIsAcceptedAndNothingSounds) {
  // A closed device and no archives: loading must still complete. SoundReady becomes true all the
  // same, so it means that loading is over, not that anything can be heard; SoundsOff tells that.
  SetSoundDeviceFactory([] { return platform::MakeClosedVoiceDevice(); });
  int32_t steps = 0;
  InitSound({}, [&steps] { ++steps; });
  EXPECT_EQ(steps, 103);  // the bar still runs to its end
  EXPECT_TRUE(GameOptions.SoundsOff);
  EXPECT_TRUE(SoundReady);
  PlayMusic(MainMenu, true, false, false);
  EXPECT_EQ(CurrentMusic, -1);
  AmbienceCommand(msg_Start, ambience_day, true);
  StartFx(sfx_button_click);
  EXPECT_FALSE(IsSoundFxPlaying(sfx_button_click));
  PlayBirdMatchSound();
  PlayCatMatchSound();
  PauseAllSound(0);
  ResumeAllSound(13);
  UpdateSound();
  GameMusicTick();
  EXPECT_EQ(SoundVoices()->BusyVoices(), 0);
}

TEST_F(SoundServiceTest, SoundOffSilencesAnOpenDevice) {
  Init();
  // The switch is set after a successful load, so here the option alone must refuse the commands,
  // and CurrentMusic must not name a track that does not play.
  GameOptions.SoundsOff = true;
  StartFx(sfx_button_click);
  PlayMusic(Map, true, true, false);
  EXPECT_FALSE(IsSoundFxPlaying(sfx_button_click));
  EXPECT_EQ(CurrentMusic, -1);
  EXPECT_EQ(SoundVoices()->BusyVoices(), 0);
}

// ----- Effects and sources -----

TEST_F(SoundServiceTest, EffectsTakeTheFirstFreeSourceAndABusyEffectChangesNothing) {
  Init();
  const int32_t click = sfx_button_click;  // three sources
  const TSoundHandle h = SoundFxEngine[click].FSound;
  // Three different volumes show that the entry keeps the volume of the latest start, 0.7. The
  // refused fourth start below must not write its 0.9 there.
  StartFx(click, false, 0.5f);
  StartFx(click, false, 0.6f);
  StartFx(click, false, 0.7f);
  EXPECT_EQ(PlayingSlots(click), 3);
  EXPECT_FLOAT_EQ(SoundFxEngine[click].FVolume, 0.7f);
  const int32_t starts = Device->Starts;
  StartFx(click, false, 0.9f);  // all busy: nothing plays, nothing changes
  EXPECT_EQ(Device->Starts, starts);
  EXPECT_FLOAT_EQ(SoundFxEngine[click].FVolume, 0.7f);
  // Stop-last then start always starts again, on the freed last source.
  SoundFxCommand(msg_StopLast, click, false, 1.0f, 1.0f);
  EXPECT_FALSE(SoundVoices()->IsPlaying(h, 2));
  StartFx(click, false, 0.9f);
  EXPECT_TRUE(SoundVoices()->IsPlaying(h, 2));
  // Stop-first frees source 0 only; the next start takes it.
  SoundFxCommand(msg_StopFirst, click, false, 1.0f, 1.0f);
  // IsSoundFxPlaying looks at source 0 only: it says false here although sources 1 and 2 still
  // sound.
  EXPECT_FALSE(IsSoundFxPlaying(click));
  EXPECT_EQ(PlayingSlots(click), 2);
  StartFx(click);
  EXPECT_TRUE(IsSoundFxPlaying(click));
  SoundFxCommand(msg_Stop, click, false, 1.0f, 1.0f);
  EXPECT_EQ(PlayingSlots(click), 0);
  // Commands other than start and the stops do nothing.
  SoundFxCommand(msg_Show, click, false, 1.0f, 1.0f);
  EXPECT_EQ(PlayingSlots(click), 0);
}

TEST_F(SoundServiceTest, OneShotsEndAndLoopsKeepSounding) {
  Init();
  StartFx(sfx_bird_put);
  StartFx(sfx_bird_loop, true);
  // Checks both sides of the one-second length, at 0.9 s and at 1.1 s. The loop must pass that
  // point and go on until it is stopped.
  Clock += 0.9;
  EXPECT_TRUE(IsSoundFxPlaying(sfx_bird_put));
  Clock += 0.2;  // the one-second effect is over
  EXPECT_FALSE(IsSoundFxPlaying(sfx_bird_put));
  EXPECT_TRUE(IsSoundFxPlaying(sfx_bird_loop));
  Clock += 5.0;
  EXPECT_TRUE(IsSoundFxPlaying(sfx_bird_loop));
  StopDragLoopSounds();
  EXPECT_FALSE(IsSoundFxPlaying(sfx_bird_loop));
}

TEST_F(SoundServiceTest, VolumeAndSpeedReachTheSourceClamped) {
  Init();
  StartFx(sfx_bird_move, true, 0.0f);  // volume 0 still plays, silently
  EXPECT_TRUE(IsSoundFxPlaying(sfx_bird_move));
  EXPECT_FLOAT_EQ(VoiceOf(SoundFxEngine[sfx_bird_move].FSound, 0)->Gain, 0.0f);
  // A negative volume is held at 0, and a speed of 0 is raised above 0, since at pitch 0 the
  // position would stand still.
  SoundFxCommand(msg_Start, sfx_object_move, true, -2.0f, 0.0f);
  auto* v = VoiceOf(SoundFxEngine[sfx_object_move].FSound, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->Gain, 0.0f);
  EXPECT_GT(v->Pitch, 0.0f);
  // A pitch set on the entry must reach the sounding voice at once and be kept in the entry as
  // well.
  SoundFxEngine[sfx_object_move].SetPitch(1.5f);
  EXPECT_FLOAT_EQ(v->Pitch, 1.5f);
  EXPECT_FLOAT_EQ(SoundFxEngine[sfx_object_move].FPitch, 1.5f);
}

TEST_F(SoundServiceTest, LogicalSourcesShareAPoolSmallerThanTheirNumber) {
  Init(4);
  // The effect would have sources for all six starts, but the pool has only four voices, so the
  // last two find none and the shortage is logged.
  for (int32_t i = 0; i < 6; ++i) StartFx(sfx_fireworks_exp);  // 25 sources over 4 voices
  EXPECT_EQ(PlayingSlots(sfx_fireworks_exp), 4);
  EXPECT_EQ(SoundVoices()->BusyVoices(), 4);
  EXPECT_TRUE(Logged("voices is busy"));
  StartFx(sfx_button_click);
  EXPECT_FALSE(IsSoundFxPlaying(sfx_button_click));
  // Finished sounds hand their voices back without anyone stopping them.
  Clock += 1.5;
  StartFx(sfx_button_click);
  StartFx(sfx_wall_destroy);
  EXPECT_TRUE(IsSoundFxPlaying(sfx_button_click));
  EXPECT_TRUE(IsSoundFxPlaying(sfx_wall_destroy));
  EXPECT_EQ(PlayingSlots(sfx_fireworks_exp), 0);
  // A stop returns voices at once.
  SoundFxCommand(msg_Stop, sfx_button_click, false, 1.0f, 1.0f);
  // The one voice left belongs to sfx_wall_destroy, which is still within its second.
  EXPECT_EQ(SoundVoices()->BusyVoices(), 1);
}

TEST_F(SoundServiceTest, MatchSoundsFollowTheirChoiceRules) {
  Init();
  // Bird matches: sound 1 may repeat, the others never come twice in a row.
  int32_t previous = -1;
  for (int32_t i = 0; i < 300; ++i) {
    // Silences all five sounds before each draw, so that exactly the newly chosen one is found
    // playing.
    for (int32_t n = 1; n <= 5; ++n) SoundFxCommand(msg_Stop, sfx_bird_match_[n], false, 1.0f, 1.0f);
    PlayBirdMatchSound();
    int32_t played = -1;
    for (int32_t n = 1; n <= 5; ++n)
      if (IsSoundFxPlaying(sfx_bird_match_[n])) played = n;
    ASSERT_NE(played, -1);
    // `previous` skips sound 1, so the rule is stricter than neighbouring draws: 3, 1, 3 would
    // fail too. The service has to keep LastBirdMatchSound unchanged when it plays sound 1.
    if (played >= 2) {
      EXPECT_NE(played, previous);
      EXPECT_EQ(LastBirdMatchSound, played);
      previous = played;
    }
  }
  // Cat matches: with exactly one silent sound, that one plays.
  for (int32_t n : {1, 2, 4}) StartFx(sfx_cat_match_[n]);
  // Only 0.1 s passes, so the three started sounds still play and sound 3 is the only silent one.
  Clock += 0.1;
  PlayCatMatchSound();
  EXPECT_TRUE(IsSoundFxPlaying(sfx_cat_match_[3]));
  // Each cat sound has three sources, so a second start of a busy one would raise this sum to 4.
  EXPECT_EQ(PlayingSlots(sfx_cat_match_[1]) + PlayingSlots(sfx_cat_match_[2]) + PlayingSlots(sfx_cat_match_[4]), 3);
}

// ----- Music -----

TEST_F(SoundServiceTest, MusicFadesInOverOneHundredAndOneSingleSteps) {
  Init();
  GameOptions.MusicVolume = 0.5f;
  PlayMusic(MainMenu, true, false, false);
  EXPECT_EQ(CurrentMusic, MainMenu);
  auto* v = MusicVoice(MainMenu);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->Gain, 0.0f);
  // The gain is the fade level times the option: 50 steps of 0.01 give 0.5, times a music volume
  // of 0.5 makes 0.25.
  Steps(50);
  EXPECT_NEAR(v->Gain, 0.25f, 1e-4f);
  Steps(50);
  EXPECT_LT(MusicEngine[MainMenu].FVolume, 1.0f);  // a hundred times 0.01f falls short of 1
  // Step 101 passes the end and is held at exactly 1, which is why the comparison below can be
  // exact.
  Steps(1);
  EXPECT_EQ(MusicEngine[MainMenu].FVolume, 1.0f);
  EXPECT_FLOAT_EQ(v->Gain, 0.5f);
  // The main menu's clock follows the track's play time.
  EXPECT_NEAR(MainMenuDayNightClock, 101 / 60.0 * 1000.0, 1.0);
  // A new volume applies at once, without a dip.
  GameOptions.MusicVolume = 0.8f;
  // FVolume holds only the fade level and stays 1; the new option value goes straight into the
  // gain.
  ApplyMusicVolume();
  EXPECT_FLOAT_EQ(v->Gain, 0.8f);
  EXPECT_EQ(MusicEngine[MainMenu].FVolume, 1.0f);
}

TEST_F(SoundServiceTest, SwitchingTracksFadesTheOldOneOutAndKeepsItsPlace) {
  Init();
  GameOptions.MusicVolume = 1.0f;
  PlayMusic(Map, true, false, false);
  // Finishes the fade-in, so that the later fade-out starts from full level and takes its 101
  // steps.
  Steps(101);
  Clock += 20.0;  // twenty seconds into the map track
  PlayMusic(Game_[2], true, false, false);
  EXPECT_EQ(CurrentMusic, Game_[2]);
  // A track that is fading out is already marked paused, though its voice sounds until the fade
  // ends.
  EXPECT_TRUE(MusicEngine[Map].FPaused);
  Steps(100);
  EXPECT_NE(MusicVoice(Map), nullptr);  // still fading: 100 steps of 0.01f leave a little
  Steps(1);
  EXPECT_EQ(MusicVoice(Map), nullptr);
  // The exact position is 20 + 202/60 = 23.37 s: the first 101 steps, the jump and the 101 steps
  // of the fade-out. Saved times are whole seconds, so 23 is kept.
  EXPECT_EQ(MusicEngine[Map].FSavedTime, 23);  // 20 s + 201 steps, where the fade-out ended
  EXPECT_EQ(MusicEngine[Game_[2]].FVolume, 1.0f);
  // Back to the map without FromStart: it resumes where its fade-out ended.
  PlayMusic(Map, false, false, false);
  EXPECT_NEAR(SoundVoices()->PositionSeconds(MusicEngine[Map].FSound, 0), 23, 0);
  // The current track again without FromStart changes nothing; with FromStart it restarts at 0.
  Clock += 4.0;
  PlayMusic(Map, false, false, false);
  // The position runs on from 23 to 27, so the repeated call neither seeked nor restarted the
  // track.
  EXPECT_EQ(SoundVoices()->PositionSeconds(MusicEngine[Map].FSound, 0), 27);
  // Starting the current track from the beginning also starts its fade again, so the level drops
  // back to 0.
  PlayMusic(Map, true, false, false);
  EXPECT_EQ(SoundVoices()->TimeMs(MusicEngine[Map].FSound, 0), 0);
  EXPECT_FLOAT_EQ(MusicEngine[Map].FVolume, 0.0f);
  EXPECT_FALSE(MusicEngine[Map].FPaused);
}

TEST_F(SoundServiceTest, MusicNoneKeepPositionAndInstantSwitches) {
  Init();
  PlayMusic(Game_[1], true, true, false);  // instant: full level at once
  EXPECT_EQ(MusicEngine[Game_[1]].FVolume, 1.0f);
  EXPECT_FLOAT_EQ(MusicVoice(Game_[1])->Gain, GameOptions.MusicVolume);
  Clock += 12.5;
  // The in-game menu: fade out, remembering where it stopped.
  PlayMusic(MainMenuMusicNone, false, false, true);
  EXPECT_EQ(CurrentMusic, -1);
  EXPECT_EQ(MusicEngine[Game_[1]].FSavedTime, 12);
  Steps(101);
  EXPECT_EQ(MusicVoice(Game_[1]), nullptr);
  EXPECT_EQ(MusicEngine[Game_[1]].FSavedTime, 14);  // the end of the fade-out wins over the kept place
  PlayMusic(Game_[1], false, false, false);
  EXPECT_EQ(SoundVoices()->PositionSeconds(MusicEngine[Game_[1]].FSound, 0), MusicEngine[Game_[1]].FSavedTime);
  // An instant switch silences the old track at once but leaves it sounding at gain 0.
  PlayMusic(Game_[3], true, true, false);
  // The old voice is still active, so after an instant switch the silent track goes on occupying a
  // voice.
  auto* old = MusicVoice(Game_[1]);
  ASSERT_NE(old, nullptr);
  EXPECT_FLOAT_EQ(old->Gain, 0.0f);
  EXPECT_EQ(MusicEngine[Game_[1]].FVolume, 0.0f);
}

TEST_F(SoundServiceTest, StopAllMusicCutsAtOnce) {
  Init();
  PlayMusic(Map, true, false, false);
  // The switch after 30 steps leaves two tracks sounding, one fading out and one fading in.
  // StopAllMusic must free both voices without any further update.
  Steps(30);
  PlayMusic(Game_[4], true, false, false);
  Steps(10);
  StopAllMusic();
  EXPECT_EQ(CurrentMusic, -1);
  EXPECT_EQ(MusicVoice(Map), nullptr);
  EXPECT_EQ(MusicVoice(Game_[4]), nullptr);
  EXPECT_EQ(SoundVoices()->BusyVoices(), 0);
}

// ----- Level playlist -----

TEST_F(SoundServiceTest, ThePlaylistAdvancesByItsDurations) {
  Init();
  // A count, then pairs of track number and seconds. GameMusicTick stands for one second, so track
  // 2 changes on the 30th tick and track 5 on the 45th, after which the list begins again.
  LevelData.Music = {2, {{2, 30}, {5, 45}}};
  PlayGameMusic(0, true);
  EXPECT_EQ(CurrentMusic, Game_[2]);
  for (int32_t s = 0; s < 29; ++s) GameMusicTick();
  EXPECT_EQ(CurrentMusic, Game_[2]);
  GameMusicTick();
  EXPECT_EQ(CurrentMusic, Game_[5]);
  EXPECT_EQ(LevelPlaylistPos, 1);
  for (int32_t s = 0; s < 44; ++s) GameMusicTick();
  EXPECT_EQ(CurrentMusic, Game_[5]);
  GameMusicTick();
  EXPECT_EQ(CurrentMusic, Game_[2]);
  EXPECT_EQ(LevelPlaylistPos, 0);

  // One entry never advances.
  LevelData.Music = {1, {{3, 2}}};
  // With a single entry the seconds are not even counted: after ten ticks of a two-second entry
  // the counter is still 0.
  PlayGameMusic(0, true);
  for (int32_t s = 0; s < 10; ++s) GameMusicTick();
  EXPECT_EQ(CurrentMusic, Game_[3]);
  EXPECT_EQ(LevelPlaylistSeconds, 0);
}

TEST_F(SoundServiceTest, BadPlaylistEntriesPlayNothingAndAreLogged) {
  Init();
  // The game tracks run from 1 to 6, so 7 lies just above the range and 0 just below it.
  LevelData.Music = {2, {{7, 30}, {0, 30}}};
  PlayGameMusic(0, true);
  EXPECT_EQ(CurrentMusic, -1);
  EXPECT_TRUE(Logged("track 7"));
  PlayGameMusic(5, true);
  EXPECT_TRUE(Logged("no playlist entry 5"));
  // A count that claims more entries than were read is held to the entries there are.
  LevelData.Music = {4, {{1, 30}}};
  // Entry 3 lies within the claimed count of 4, but only one pair exists; trusting the count would
  // read past the list.
  PlayGameMusic(3, true);
  EXPECT_EQ(CurrentMusic, -1);
  PlayGameMusic(0, true);
  EXPECT_EQ(CurrentMusic, Game_[1]);
  LevelData.Music = {};
  // An empty playlist also leaves the running track alone, so CurrentMusic stays at Game_[1].
  PlayGameMusic(0, true);  // empty: nothing, no log needed
  EXPECT_EQ(CurrentMusic, Game_[1]);
}

// ----- Ambience -----

TEST_F(SoundServiceTest, AmbienceFadesInAndOutOverFiftyOneSteps) {
  Init();
  // Ambience follows the effects volume, not the music volume. Its fade moves by 0.02 a step,
  // twice as fast as music, and the 51st step brings it to exactly 1.
  GameOptions.SoundFxVolume = 0.5f;
  AmbienceCommand(msg_Start, ambience_wind, false);
  Steps(50);
  EXPECT_LT(AmbienceEngine[ambience_wind].FVolume, 1.0f);
  Steps(1);
  EXPECT_EQ(AmbienceEngine[ambience_wind].FVolume, 1.0f);
  EXPECT_FLOAT_EQ(AmbienceVoice(ambience_wind)->Gain, 0.5f);
  GameOptions.SoundFxVolume = 0.2f;
  ApplyAmbienceVolume();
  EXPECT_FLOAT_EQ(AmbienceVoice(ambience_wind)->Gain, 0.2f);
  AmbienceCommand(msg_Stop, ambience_wind, false);
  // After 50 steps a little level is left, so the voice is still held; only the step that reaches
  // 0 stops it.
  Steps(50);
  EXPECT_NE(AmbienceVoice(ambience_wind), nullptr);
  Steps(1);
  EXPECT_EQ(AmbienceVoice(ambience_wind), nullptr);
  // An instant start has the full gain of 0.2 before any update runs.
  AmbienceCommand(msg_Start, ambience_rain, true);
  EXPECT_FLOAT_EQ(AmbienceVoice(ambience_rain)->Gain, 0.2f);
  AmbienceCommand(msg_Stop, ambience_rain, true);
  EXPECT_EQ(AmbienceVoice(ambience_rain), nullptr);  // an instant stop stops the source too
  AmbienceCommand(msg_Hide, ambience_rain, true);
  EXPECT_EQ(AmbienceVoice(ambience_rain), nullptr);
}

TEST_F(SoundServiceTest, LocationsChooseTheirAmbience) {
  Init();
  LevelsList.resize(3);
  LevelsList[0].Location = 3;
  LevelsList[1].Location = 0;
  LevelsList[2].Location = 13;
  Player.Level = 0;
  LocationAmbience(msg_Start);
  EXPECT_NE(AmbienceVoice(ambience_water), nullptr);
  // Levels 1 and 2 have locations without an ambience, and level 7 lies outside the list of three.
  // None may start a loop, and the water already playing goes on, so one voice stays busy.
  for (int32_t level : {1, 2, 7}) {
    Player.Level = level;
    LocationAmbience(msg_Start);
  }
  EXPECT_EQ(SoundVoices()->BusyVoices(), 1);
  const std::pair<int32_t, int32_t> table[] = {{1, ambience_day},     {2, ambience_day},     {9, ambience_day},
                                               {3, ambience_water},   {8, ambience_water},   {4, ambience_night},
                                               {5, ambience_night},   {6, ambience_station}, {7, ambience_train},
                                               {10, ambience_wind},   {11, ambience_winter}, {12, ambience_city},
                                               {0, -1},               {13, -1},              {-1, -1}};
  for (auto [location, ambience] : table) EXPECT_EQ(AmbienceOfLocation(location), ambience) << location;
}

// ----- Pause and resume -----

TEST_F(SoundServiceTest, PauseHoldsMusicAndAmbienceAndResumeFadesThemBack) {
  Init();
  PlayMusic(Map, true, false, false);
  AmbienceCommand(msg_Start, ambience_map, false);
  AmbienceCommand(msg_Start, ambience_day, false);
  StartFx(sfx_result_score, true);
  // Long enough for both fade-ins to finish, 101 steps for the music and 51 for the ambience.
  Steps(120);
  AmbienceCommand(msg_Stop, ambience_day, false);  // fading out when the focus goes
  Steps(10);
  Clock += 6.0;
  StartFx(sfx_bird_put);
  // The map track stands at 130/60 + 6 = 8.17 s, which is saved as 8.
  PauseAllSound(0);
  EXPECT_EQ(SoundVoices()->BusyVoices(), 1);  // only the one-shot finishes
  EXPECT_TRUE(IsSoundFxPlaying(sfx_bird_put));
  EXPECT_FALSE(IsSoundFxPlaying(sfx_result_score));
  EXPECT_EQ(MusicEngine[Map].FSavedTime, 8);
  // A second pause (focus events may repeat) must not overwrite what the first one saved.
  Clock += 3.0;
  // Nothing sounds from the music or ambience now, so a pause that saved again would lose the
  // position and the playing flag, and the resume would bring back silence.
  PauseAllSound(0);
  EXPECT_EQ(MusicEngine[Map].FSavedTime, 8);
  EXPECT_TRUE(AmbienceEngine[ambience_map].FSavedPlaying);
  Steps(30);
  ResumeAllSound(0);
  ASSERT_NE(MusicVoice(Map), nullptr);
  EXPECT_EQ(SoundVoices()->PositionSeconds(MusicEngine[Map].FSound, 0), 8);
  // The track returns at its saved place but at gain 0, and needs the usual 101 steps to reach
  // full level.
  EXPECT_FLOAT_EQ(MusicVoice(Map)->Gain, 0.0f);
  EXPECT_NE(AmbienceVoice(ambience_map), nullptr);
  EXPECT_EQ(AmbienceVoice(ambience_day), nullptr);  // it was stopping: it stays stopped
  EXPECT_FALSE(IsSoundFxPlaying(sfx_result_score));  // stopped loops are not restarted
  Steps(101);
  EXPECT_EQ(MusicEngine[Map].FVolume, 1.0f);
  EXPECT_EQ(AmbienceEngine[ambience_map].FVolume, 1.0f);
  const int32_t starts = Device->Starts;
  // The count of started voices shows that a sound already resumed is not started twice.
  ResumeAllSound(0);  // a second resume does nothing
  EXPECT_EQ(Device->Starts, starts);
}

TEST_F(SoundServiceTest, AnAmbienceStoppedForALoadStaysStoppedThroughAPause) {
  Init();
  AmbienceCommand(msg_Start, ambience_map, false);
  Steps(60);
  // The loading of a location stops all ten loops at once; then the window loses the focus.
  for (int32_t i = 0; i < 10; ++i) AmbienceCommand(msg_Stop, i, true);
  PauseAllSound(0);
  ResumeAllSound(0);
  Steps(60);
  EXPECT_EQ(SoundVoices()->BusyVoices(), 0);
}

TEST_F(SoundServiceTest, ACutSceneHoldsItsEffectsToo) {
  Init(256);
  StartFx(sfx_intro_3, false, 0.75f);
  Clock += 0.4;
  // With 13 effects are held as well, while with 0 they play on. The ten seconds that follow are
  // far longer than the effect, so it can only sound again because the pause kept it.
  PauseAllSound(13);
  EXPECT_FALSE(IsSoundFxPlaying(sfx_intro_3));
  EXPECT_TRUE(SoundFxEngine[sfx_intro_3].FSavedPlaying);
  Clock += 10.0;
  ResumeAllSound(13);
  ASSERT_TRUE(IsSoundFxPlaying(sfx_intro_3));
  auto* v = VoiceOf(SoundFxEngine[sfx_intro_3].FSound, 0);
  EXPECT_FLOAT_EQ(v->Gain, 0.75f);
  // Outside a cut-scene effects are left to finish.
  StartFx(sfx_outro_1);
  PauseAllSound(0);
  EXPECT_TRUE(IsSoundFxPlaying(sfx_outro_1));
  ResumeAllSound(0);
}

TEST_F(SoundServiceTest, ResumingAnEffectWhoseSourcesAreBusyDoesNothing) {
  // Five seconds instead of one, because saved times are whole seconds: within a one-second effect
  // the saved place would be 0, and a wrong seek could not be told from none.
  Init(256, {{"sfx_message.ogg", "fake:5000"}});
  PauseAllSoundFx();  // nothing sounds: nothing is saved
  EXPECT_FALSE(SoundFxEngine[sfx_message].FSavedPlaying);
  StartFx(sfx_message);
  Clock += 2.5;
  PauseAllSoundFx();
  ASSERT_TRUE(SoundFxEngine[sfx_message].FSavedPlaying);
  EXPECT_EQ(SoundFxEngine[sfx_message].FSavedTime, 2);
  Clock += 0.5;
  // sfx_message has one source, so this start leaves none for the resume. The new sound must stay
  // at 0 ms and not jump to the saved 2 s.
  StartFx(sfx_message);  // something else took the only source meanwhile
  ResumeAllSoundFx();
  EXPECT_EQ(SoundVoices()->TimeMs(SoundFxEngine[sfx_message].FSound, 0), 0);  // not seeked
}

TEST_F(SoundServiceTest, UpdatePumpsTheStreamsAndWaitsForTheCatalogue) {
  // There is no device yet, so the update has to return before it touches one. After loading,
  // UpdateSound and PumpSound each pump the device once.
  UpdateSound();  // before InitSound: nothing at all
  Init();
  const int32_t pumps = Device->Pumps;
  UpdateSound();
  PumpSound();
  EXPECT_EQ(Device->Pumps, pumps + 2);
}

}  // namespace
}  // namespace orvane
