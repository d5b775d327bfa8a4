// sound_synth: makes the Ogg Vorbis files of one sound archive.
//
//   sound_synth --catalogue data/sounds/sounds.tsv --archive Sfx --out-dir DIR [--jobs N] [--only NAME]
//
// The catalogue lists every sound as "<archive>\t<file name>\t<description>". Every listed sound of the
// archive is rendered from its recipe (tools/sounds/*.cpp) on all cores and written as DIR/<file name>;
// a name without a recipe, or a recipe whose output is silent, clipped or not finite, fails the run.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sounds/ogg_encode.h"
#include "sounds/recipes.h"

namespace orvane::sounds {

const TRecipes& AllRecipes() {
  // The static is filled once, on the first call, and C++ makes other threads wait until that is
  // done. Afterwards the workers only read it, so they need no lock.
  static const TRecipes recipes = [] {
    TRecipes r;
    AddMusicRecipes(r);
    AddAmbienceRecipes(r);
    AddEffectRecipes(r);
    return r;
  }();
  return recipes;
}

}  // namespace orvane::sounds

namespace {

namespace fs = std::filesystem;
using namespace orvane::sounds;

// Returns 2 so that main can pass it straight on as the exit code, distinct from the 1 used for
// failed runs.
int Usage() {
  std::fprintf(stderr, "usage: sound_synth --catalogue FILE --archive NAME --out-dir DIR [--jobs N] [--only NAME]\n");
  return 2;
}

struct TEntry {
  std::string Archive, Name;
};

// Appends to entries and returns false only when the file cannot be opened. Only the first two
// tab-separated fields are read, and rows where either is empty are skipped.
bool ReadCatalogue(const fs::path& path, std::vector<TEntry>& entries) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CRLF line in place; without this it could end up in
    // the last field or make a blank line look filled.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TEntry e;
    std::getline(fields, e.Archive, '\t');
    std::getline(fields, e.Name, '\t');
    if (!e.Archive.empty() && !e.Name.empty()) entries.push_back(e);
  }
  return true;
}

// Writes to a temporary name beside the target and then renames it, so a write that fails midway
// leaves an existing file at path untouched. The inner block closes the stream before the rename.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path catalogue, outDir;
  std::string archive, only;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so a last argument standing alone is an error. This check also
    // keeps each argv[++i] below in range.
    if (i + 1 >= argc) return Usage();
    if (arg == "--catalogue") catalogue = argv[++i];
    else if (arg == "--archive") archive = argv[++i];
    else if (arg == "--out-dir") outDir = argv[++i];
    else if (arg == "--only") only = argv[++i];
    else if (arg == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    else return Usage();
  }
  if (catalogue.empty() || archive.empty() || outDir.empty()) return Usage();
  std::vector<TEntry> entries;
  if (!ReadCatalogue(catalogue, entries)) {
    std::fprintf(stderr, "sound_synth: cannot read %s\n", catalogue.c_str());
    return 1;
  }
  std::vector<std::string> names;
  for (const auto& e : entries) {
    if (e.Archive == archive && (only.empty() || e.Name == only)) names.push_back(e.Name);
  }
  if (names.empty()) {
    std::fprintf(stderr, "sound_synth: no sound of archive %s in %s\n", archive.c_str(), catalogue.c_str());
    return 1;
  }
  // All names are checked before any rendering starts, so a missing recipe stops the run before a
  // sound is written.
  for (const auto& name : names) {
    if (!AllRecipes().count(name)) {
      std::fprintf(stderr, "sound_synth: no recipe for %s\n", name.c_str());
      return 1;
    }
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex printing;
  auto worker = [&] {
    // The atomic increment hands each index to exactly one worker, so long and short sounds spread
    // themselves over the threads without a fixed split.
    for (size_t i = next++; i < names.size(); i = next++) {
      const std::string& name = names[i];
      const TRecipe& recipe = AllRecipes().at(name);
      const TBuffer buffer = recipe.Make();
      const float peak = buffer.Peak();
      // Peak cannot be relied on to show a NaN, because std::max keeps the old peak when compared
      // with one. The samples are therefore scanned separately.
      bool finite = true;
      for (float v : buffer.L) finite = finite && std::isfinite(v);
      for (float v : buffer.R) finite = finite && std::isfinite(v);
      std::string error;
      std::vector<uint8_t> ogg;
      if (finite && peak > 0.01f && peak <= 1.0f) {
        // The mask keeps 31 bits of the name's hash, so the value fits an int without turning
        // negative.
        ogg = EncodeOggVorbis(buffer, recipe.Quality, static_cast<int>(std::hash<std::string>{}(name) & 0x7fffffff), &error);
      } else {
        error = finite ? "peak " + std::to_string(peak) + " is outside 0.01..1" : "samples are not finite";
      }
      // Taken only after rendering and encoding, which run in parallel; writing the file and
      // reporting happen one sound at a time.
      std::lock_guard lock(printing);
      // An empty ogg covers a rejected buffer as well as an encoder that returned nothing. A
      // failure is recorded for the exit code and the worker goes on to the next sound.
      if (ogg.empty() || !WriteFile(outDir / name, ogg)) {
        std::fprintf(stderr, "sound_synth: %s failed: %s\n", name.c_str(), error.empty() ? "cannot write" : error.c_str());
        failed = true;
        continue;
      }
      std::printf("%-28s %6.2f s  %d ch  peak %.2f  %7zu bytes\n", name.c_str(), buffer.Seconds(), buffer.Channels, peak,
                  ogg.size());
    }
  };
  std::vector<std::thread> threads;
  // Starts no more threads than there are sounds.
  for (unsigned t = 0; t < std::min<size_t>(jobs, names.size()); ++t) threads.emplace_back(worker);
  // The workers hold references to locals of main, so they must all finish before it returns.
  for (auto& t : threads) t.join();
  return failed ? 1 : 0;
}
