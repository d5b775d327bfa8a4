// Build-time check of the shipped levels: reads Levels.xml and every level file it names with the
// game's own reader, applies the authoring rules, and fails on any warning. With a second argument it
// touches that stamp file on success, so the build reruns it only when a level changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "platform/diagnostics.h"
#include "shell/level_data.h"

namespace {

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvane;
  if (argc < 2) {
    std::fprintf(stderr, "usage: levelcheck <data/levels folder> [stamp file]\n");
    return 2;
  }
  // The reader logs every problem; here they are collected and printed once.
  platform::SetLogSink([](std::string_view) {});
  const std::filesystem::path folder = argv[1];
  TLevelProblems problems;
  std::vector<uint8_t> bytes;
  if (!ReadBytes(folder / "Levels.xml", bytes)) {
    std::fprintf(stderr, "levelcheck: %s/Levels.xml is missing\n", folder.string().c_str());
    return 1;
  }
  CheckLevelsListAuthoring(bytes, problems);
  TLevelsList list;
  LoadLevelsListFromMemory(bytes, list, nullptr);

  std::set<std::string> named;
  for (const TLevelListElement& entry : list) {
    if (entry.FileName.empty()) continue;
    const std::string file = entry.FileName + ".xml";
    named.insert(LowerCaseASCII(file));
    if (!ReadBytes(folder / file, bytes)) {
      problems.push_back(file + ": named by Levels.xml but missing");
      continue;
    }
    TLevel_Data data;
    TLevelDocumentFacts facts;
    if (!LoadLevelFromMemory(file, bytes, data, &problems, &facts)) continue;
    CheckLevelAuthoring(data, facts, problems);
  }
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (item.path().extension() != ".xml" || name == "Levels.xml") continue;
    if (!named.contains(LowerCaseASCII(name))) problems.push_back(name + ": not named by Levels.xml");
  }

  for (const std::string& line : problems) std::fprintf(stderr, "levelcheck: %s\n", line.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "levelcheck: %zu problem(s) in %s\n", problems.size(), folder.string().c_str());
    return 1;
  }
  std::printf("levelcheck: %zu levels clean\n", list.size());
  if (argc >= 3) std::ofstream(argv[2]).put('\n');
  return 0;
}
