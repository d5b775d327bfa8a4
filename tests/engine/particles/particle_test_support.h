// Fixtures of the particle tests: effect files from tests/fixtures/effects, archives made of them in
// memory, a captured log and settings that make one predictable particle.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/particles/particle_system.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"

namespace orvane::particle_test {

inline std::filesystem::path FixturePath(std::string_view name) {
  const char* root = std::getenv("ORV_FIXTURES");
  return std::filesystem::path(root != nullptr ? root : "tests/fixtures") / "effects" / std::string(name);
}

inline std::string FixtureText(std::string_view name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An archive of plain files (key, text) in the given order.
inline platform::TArchive MakeArchive(const std::vector<std::pair<std::string, std::string>>& files) {
  platform::TArchiveWriter writer;
  std::string error;
  for (const auto& [key, text] : files) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_TRUE(writer.AddFile(key, bytes, platform::TArchiveEncoding::Stored, &error)) << error;
  }
  auto archive = platform::TArchive::OpenMemory(writer.Bytes(), "test.dan", &error);
  EXPECT_TRUE(archive.has_value()) << error;
  return archive ? std::move(*archive) : platform::TArchive{};
}

// Fixture files under their own names.
inline platform::TArchive FixtureArchive(const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : names) files.emplace_back(name, FixtureText(name));
  return MakeArchive(files);
}

// Collects every reported line while it lives.
class LogCapture {
 public:
  LogCapture() {
    FPrevious = platform::SetLogSink([this](std::string_view line) { Lines.emplace_back(line); });
  }
  ~LogCapture() { platform::SetLogSink(FPrevious); }
  [[nodiscard]] int Count(std::string_view part) const {
    int n = 0;
    for (const std::string& line : Lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> Lines;

 private:
  platform::TLogSink FPrevious;
};

// One kind of particle with no randomness: a fixed life, no spread, no forces, scale 1, opaque white,
// emitting for a long time at `rate`.
inline TXParticleSettings FixedSettings(int32_t rate = 100, float life = 1.0f) {
  TXParticleSettings s = DefaultParticleSettings();
  s.LifeTime = 1000.0f;
  s.EmissionRate = rate;
  s.ParticleLifeMin = life;
  s.ParticleLifeMax = life;
  s.Middle = 0.5f;
  s.ColorStart = s.ColorMid = s.ColorEnd = 0xFFFFFFFFu;
  s.DrawFx = beNormal;
  return s;
}

}  // namespace orvane::particle_test
