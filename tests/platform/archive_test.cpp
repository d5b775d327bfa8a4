/*
 * Exercises the packed archive format from both ends: a TArchiveWriter collects pictures and
 * files, and TArchive opens the result from disk or memory and decodes records by index. The early
 * tests cover round trips, key lookup and what the writer refuses. The middle ones damage a good
 * archive by cutting it, flipping bytes or patching it under renewed checksums, and expect a
 * refusal with a reason. The last ones read archives that must already be on disk, located through
 * ORV_FIXTURES and ORV_DATA_DIR.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {

namespace fs = std::filesystem;

// A sheet of 8 x 6 holding three 4 x 3 patterns (the fourth cell stays unused), with transparent
// pixels whose colour must survive: the format keeps straight alpha.
std::vector<uint8_t> TestSheet() {
  // 192 bytes at four per pixel make twelve runs, so p goes from 0 to 11 and each row of 8 pixels
  // holds two runs.
  std::vector<uint8_t> rgba(8 * 6 * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // Runs of four equal pixels, so that every encoding really compresses.
    const auto p = static_cast<uint8_t>(i / 16);
    rgba[i] = static_cast<uint8_t>(p * 5);
    rgba[i + 1] = static_cast<uint8_t>(255 - p);
    // For p = 11 the product is 407 and the cast keeps its low byte, 151.
    rgba[i + 2] = static_cast<uint8_t>(p * 37);
    // Every third run is fully transparent yet coloured: p = 3 gives 15, 252, 111 with alpha 0. A
    // path that cleared or premultiplied hidden colour would fail the comparison with this sheet.
    rgba[i + 3] = static_cast<uint8_t>(p % 3 == 0 ? 0 : p * 11);
  }
  return rgba;
}

std::vector<uint8_t> Text(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

const std::vector<uint8_t> kXml = Text("<?xml version=\"1.0\"?><levels count=\"3\"/>\n");

// Picture, file, empty file: the archive most tests start from.
std::vector<uint8_t> SmallArchive(TArchiveEncoding encoding = TArchiveEncoding::Lz4High) {
  TArchiveWriter writer;
  std::string error;
  // Png is for pictures only and AddFile refuses it, so the two files of a Png archive are packed
  // with Zlib.
  const TArchiveEncoding fileEncoding = encoding == TArchiveEncoding::Png ? TArchiveEncoding::Zlib : encoding;
  EXPECT_TRUE(writer.AddPicture("Sheet.image", TestSheet(), 8, 6, 4, 3, 3, encoding, &error)) << error;
  EXPECT_TRUE(writer.AddFile("Levels.xml", kXml, fileEncoding, &error)) << error;
  EXPECT_TRUE(writer.AddFile("empty.txt", {}, fileEncoding, &error)) << error;
  return writer.Bytes();
}

fs::path TempFile(const std::string& name) {
  // Only archive_test itself is created. A name that contains a folder needs that folder made by
  // the caller; the Save test makes one and leaves another missing to provoke a failure.
  const fs::path dir = fs::path(testing::TempDir()) / "archive_test";
  fs::create_directories(dir);
  return dir / name;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Truncation matters because tests reuse names: a shorter archive written over a longer one must
  // not keep the old tail. Binary mode keeps newline bytes as they are.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True when the archive opens and every record reads: what a loader would accept.
bool ReadsCompletely(std::vector<uint8_t> bytes, std::string* error) {
  // Opening alone is not enough, since damage in a record's data shows only when that record is
  // decoded; hence the loop over all of them. The first failure ends it, with the reason left in
  // error.
  std::optional<TArchive> archive = TArchive::OpenMemory(std::move(bytes), "test", error);
  if (!archive) return false;
  std::vector<uint8_t> out;
  for (int32_t i = 0; i < archive->Count(); ++i) {
    if (!archive->ReadRecord(i, out, error)) return false;
  }
  return true;
}

class CapturedLines {
 public:
  CapturedLines() {
    // The sink holds this object's address and copies each line, because the view it receives is
    // only good for the call. The previous sink is kept so that it can be put back.
    FPrevious = SetLogSink([this](std::string_view line) { Lines.emplace_back(line); });
  }
  // Runs before Lines is destroyed, so no log call can reach a dead vector. Nested captures have
  // to end in reverse order for the right sink to return.
  ~CapturedLines() { SetLogSink(FPrevious); }
  std::vector<std::string> Lines;

 private:
  TLogSink FPrevious;
};

TEST(Archive, RoundTripKeepsPixelsMetadataAndBytesInEveryEncoding) {
  for (TArchiveEncoding encoding : {TArchiveEncoding::Stored, TArchiveEncoding::Lz4, TArchiveEncoding::Lz4High,
                                    TArchiveEncoding::Zlib, TArchiveEncoding::Png}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    // All five encodings share this path, so from the second round on Save also replaces an
    // earlier archive.
    const fs::path path = TempFile("round_trip.dan");
    TArchiveWriter writer;
    std::string error;
    const TArchiveEncoding fileEncoding = encoding == TArchiveEncoding::Png ? TArchiveEncoding::Zlib : encoding;
    ASSERT_TRUE(writer.AddPicture("Sheet.image", TestSheet(), 8, 6, 4, 3, 3, encoding, &error)) << error;
    ASSERT_TRUE(writer.AddFile("Levels.xml", kXml, fileEncoding, &error)) << error;
    ASSERT_TRUE(writer.AddFile("empty.txt", {}, fileEncoding, &error)) << error;
    ASSERT_TRUE(writer.Save(path, &error)) << error;

    std::optional<TArchive> archive = TArchive::Open(path, &error);
    ASSERT_TRUE(archive) << error;
    ASSERT_EQ(archive->Count(), 3);
    const TArchiveRecordInfo& picture = archive->Info(0);
    EXPECT_EQ(picture.Key, "Sheet.image");
    EXPECT_EQ(picture.Kind, TArchiveRecordKind::Picture);
    EXPECT_EQ(picture.Width, 8);
    EXPECT_EQ(picture.Height, 6);
    EXPECT_EQ(picture.PatternWidth, 4);
    EXPECT_EQ(picture.PatternHeight, 3);
    EXPECT_EQ(picture.PatternCount, 3);
    EXPECT_EQ(archive->Info(1).Kind, TArchiveRecordKind::File);

    std::vector<uint8_t> out;
    ASSERT_TRUE(archive->ReadPicture(0, out, &error)) << error;
    EXPECT_EQ(out, TestSheet());
    ASSERT_TRUE(archive->ReadFile(1, out, &error)) << error;
    EXPECT_EQ(out, kXml);
    // out still holds the XML at this point, so an empty result also proves that a read discards
    // old contents.
    ASSERT_TRUE(archive->ReadFile(2, out, &error)) << error;
    EXPECT_TRUE(out.empty());

    // The kinds are kept apart, and indices outside the archive are refused.
    EXPECT_FALSE(archive->ReadFile(0, out, &error));
    EXPECT_FALSE(archive->ReadPicture(1, out, &error));
    EXPECT_FALSE(archive->ReadRecord(3, out, &error));
    EXPECT_FALSE(archive->ReadRecord(-1, out, &error));

    // The same bytes from memory give the same records.
    std::optional<TArchive> memory = TArchive::OpenMemory(writer.Bytes(), "memory", &error);
    ASSERT_TRUE(memory) << error;
    ASSERT_TRUE(memory->ReadPicture(0, out, &error)) << error;
    EXPECT_EQ(out, TestSheet());
  }
}

TEST(Archive, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  // The file gets a folder of its own because the test counts the entries there; files of other
  // tests would spoil the count.
  const fs::path path = TempFile("atomic/replaced.dan");
  fs::create_directories(path.parent_path());
  WriteBytes(path, Text("old contents"));
  TArchiveWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFile("a.txt", Text("new"), TArchiveEncoding::Stored, &error)) << error;
  ASSERT_TRUE(writer.Save(path, &error)) << error;
  EXPECT_TRUE(TArchive::Open(path, &error)) << error;
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path.parent_path())) ++files;
  EXPECT_EQ(files, 1);
  // The parent folder does not exist, and Save reports that as a failure instead of creating it.
  EXPECT_FALSE(writer.Save(TempFile("no/such/folder/x.dan"), &error));
}

TEST(Archive, KeysAreFoundWithoutRegardToCaseAndTheFirstWins) {
  TArchiveWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFile("Bird_Red.image", Text("first"), TArchiveEncoding::Stored, &error));
  ASSERT_TRUE(writer.AddFile("other.xml", Text("x"), TArchiveEncoding::Stored, &error));
  // The writer accepts a key that differs from an earlier one only in case. Lookup then yields the
  // lower index, 0, and the second record can be reached by index only.
  ASSERT_TRUE(writer.AddFile("BIRD_red.IMAGE", Text("second"), TArchiveEncoding::Stored, &error));
  std::optional<TArchive> archive = TArchive::OpenMemory(writer.Bytes(), "keys", &error);
  ASSERT_TRUE(archive) << error;
  EXPECT_EQ(archive->IndexOf("bird_red.image"), 0);
  EXPECT_EQ(archive->IndexOf("BIRD_RED.IMAGE"), 0);
  EXPECT_EQ(archive->IndexOf("Other.XML"), 1);
  // Apart from case the match is exact: a trailing space or a missing extension finds nothing, and
  // the result is -1.
  EXPECT_EQ(archive->IndexOf("bird_red.image "), -1);
  EXPECT_EQ(archive->IndexOf("bird_red"), -1);
  EXPECT_EQ(archive->IndexOf(""), -1);
}

TEST(Archive, WriterRefusesWhatTheFormatCannotHold) {
  TArchiveWriter writer;
  std::string error;
  const std::vector<uint8_t> sheet = TestSheet();
  EXPECT_FALSE(writer.AddFile(std::string(256, 'k'), Text("x"), TArchiveEncoding::Stored, &error));
  EXPECT_FALSE(writer.AddFile("", Text("x"), TArchiveEncoding::Stored, &error));
  EXPECT_FALSE(writer.AddFile("tab\tkey", Text("x"), TArchiveEncoding::Stored, &error));
  EXPECT_FALSE(writer.AddFile("file.ogg", Text("x"), TArchiveEncoding::Png, &error));
  // An 8 x 6 sheet has 2 x 2 cells of 4 x 3, so a fifth pattern has no place.
  EXPECT_FALSE(writer.AddPicture("p", sheet, 8, 6, 4, 3, 5, TArchiveEncoding::Lz4, &error));   // 4 cells only
  EXPECT_FALSE(writer.AddPicture("p", sheet, 8, 6, 9, 3, 1, TArchiveEncoding::Lz4, &error));   // wider than sheet
  // 8 x 5 pixels need 160 bytes but the sheet has 192; the size must match exactly, not merely
  // suffice.
  EXPECT_FALSE(writer.AddPicture("p", sheet, 8, 5, 4, 3, 1, TArchiveEncoding::Lz4, &error));   // pixels do not match
  EXPECT_FALSE(writer.AddPicture("p", sheet, 8, 6, 0, 3, 1, TArchiveEncoding::Lz4, &error));
  // A refused call adds nothing, so after all these failures the writer is still empty and usable.
  // The next line takes a key of 255 characters, the longest allowed, where 256 was refused.
  EXPECT_EQ(writer.Count(), 0);
  EXPECT_TRUE(writer.AddFile(std::string(255, 'k'), Text("x"), TArchiveEncoding::Stored, &error)) << error;
}

TEST(Archive, ForEachRecordStepsOncePerRecordInOrderBrokenRecordsIncluded) {
  // Stored keeps the data byte for byte, which makes the offset below predictable: the header
  // takes 32 bytes and the sheet 192, so the XML starts at 224 and byte 227 is its fourth
  // character.
  std::vector<uint8_t> bytes = SmallArchive(TArchiveEncoding::Stored);
  // Spoil the XML's stored bytes: the record after the sheet's 192 bytes.
  bytes[32 + 8 * 6 * 4 + 3] ^= 0x40;
  std::string error;
  // The archive still opens with the damaged record, because a record's checksum is compared when
  // the record is read.
  std::optional<TArchive> archive = TArchive::OpenMemory(std::move(bytes), "steps", &error);
  ASSERT_TRUE(archive) << error;
  // Installed after the opening, so the single line expected below comes from the walk over the
  // records.
  CapturedLines log;
  std::vector<std::string> keys;
  std::vector<bool> ok;
  // The return value counts the good records only, while the callback runs for the bad one too,
  // with Ok false. Data is looked at only when Ok is set.
  const int32_t good = ForEachRecord(*archive, [&](const TArchiveRecordStep& step) {
    EXPECT_EQ(step.Index, static_cast<int32_t>(keys.size()));
    keys.push_back(step.Info->Key);
    ok.push_back(step.Ok);
    if (step.Ok) {
      EXPECT_EQ(step.Data.size(), step.Info->Size);
    }
    if (step.Index == 0) {
      EXPECT_EQ(std::vector<uint8_t>(step.Data.begin(), step.Data.end()), TestSheet());
    }
  });
  EXPECT_EQ(good, 2);
  EXPECT_EQ(keys, (std::vector<std::string>{"Sheet.image", "Levels.xml", "empty.txt"}));
  EXPECT_EQ(ok, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(log.Lines.size(), 1u);
  EXPECT_NE(log.Lines[0].find("Levels.xml"), std::string::npos);
  EXPECT_NE(log.Lines[0].find("checksum"), std::string::npos);
}

TEST(Archive, MissingOrBrokenArchiveOpensEmptyWithOneLine) {
  const fs::path broken = TempFile("broken.dan");
  // The text has 52 bytes and the header 32, so the refusal has to come from the content and not
  // from the length.
  WriteBytes(broken, Text("this is not an archive, but long enough for a header"));
  for (const fs::path& path : {TempFile("missing.dan"), broken}) {
    SCOPED_TRACE(path.string());
    // Installed before the opening and checked at the end of the round: opening logs one line, and
    // using the empty archive afterwards must add none.
    CapturedLines log;
    const TArchive archive = TArchive::OpenOrEmpty(path);
    EXPECT_EQ(archive.Count(), 0);
    EXPECT_EQ(archive.IndexOf("blackpixel.image"), -1);
    std::vector<uint8_t> out;
    // The error pointer may be null when the caller has no use for the reason.
    EXPECT_FALSE(archive.ReadRecord(0, out, nullptr));
    EXPECT_EQ(ForEachRecord(archive, [](const TArchiveRecordStep&) { ADD_FAILURE(); }), 0);
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_NE(log.Lines[0].find(path.filename().string()), std::string::npos);
  }
}

TEST(Archive, EveryTruncationIsRefused) {
  const std::vector<uint8_t> whole = SmallArchive();
  // The bound leaves out the full length, so each archive tried lacks at least its last byte. That
  // byte belongs to the index, which ends the file.
  for (size_t length = 0; length < whole.size(); ++length) {
    std::string error;
    EXPECT_FALSE(ReadsCompletely(std::vector<uint8_t>(whole.begin(), whole.begin() + length), &error)) << length;
    EXPECT_FALSE(error.empty()) << length;
  }
  // The same through a real file, for a few lengths around the header and the index.
  const fs::path path = TempFile("truncated.dan");
  // 31 and 32 lie on either side of a complete header. Unlike the memory case, the error here has
  // to name the file.
  for (size_t length : {size_t{0}, size_t{31}, size_t{32}, size_t{100}, whole.size() - 1}) {
    WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + length));
    std::string error;
    EXPECT_FALSE(TArchive::Open(path, &error)) << length;
    EXPECT_NE(error.find("truncated.dan"), std::string::npos) << error;
  }
}

TEST(Archive, EveryFlippedByteIsCaught) {
  for (TArchiveEncoding encoding : {TArchiveEncoding::Stored, TArchiveEncoding::Lz4High, TArchiveEncoding::Png}) {
    const std::vector<uint8_t> whole = SmallArchive(encoding);
    for (size_t at = 0; at < whole.size(); ++at) {
      // Lowest and highest bit of the byte in turn. Each try starts from a fresh copy, as
      // ReadsCompletely consumes its vector and damage must not add up.
      for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}}) {
        std::vector<uint8_t> bytes = whole;
        bytes[at] ^= mask;
        std::string error;
        EXPECT_FALSE(ReadsCompletely(std::move(bytes), &error)) << "encoding " << int(encoding) << " byte " << at;
      }
    }
  }
}

// Hostile archives lie with valid checksums: each case patches the index of a good archive and signs
// it again, so only the plausibility checks stand between the lie and an overread or a huge allocation.
struct THostileCase {
  const char* name;
  std::function<void(std::vector<uint8_t>& bytes, size_t index)> patch;  // index: offset of the index
  const char* expected;  // part of the error
};

void Put32At(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  // Least significant byte first, the byte order of the format's numbers: 300 would be stored as
  // 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Recomputes both checksums after a patch. The order is fixed: the index checksum is stored at
// byte 24, inside the first 28 bytes that the header checksum covers, so signing the header first
// would leave it stale.
void Sign(std::vector<uint8_t>& bytes) {
  uint64_t indexOffset = 0;
  for (int i = 0; i < 8; ++i) indexOffset |= uint64_t{bytes[16 + i]} << (8 * i);
  // A patched offset may point past the end, where subspan would be undefined. The index checksum
  // then stays as it was, and the reader is expected to reject the offset itself. The span runs to
  // the end of the file, so a byte appended to the index is signed as well.
  if (indexOffset <= bytes.size()) {
    Put32At(bytes, 24, ArchiveCrc32(std::span<const uint8_t>(bytes).subspan(indexOffset)));
  }
  Put32At(bytes, 28, ArchiveCrc32(std::span<const uint8_t>(bytes).first(28)));
}

TEST(Archive, HostileArchivesAreRefusedWithAReason) {
  // Entry field offsets of the first record (the picture) relative to the index.
  constexpr size_t kStored = 8, kSize = 12, kKind = 20, kEncoding = 21, kKeyLength = 22;
  constexpr size_t kWidth = 24, kHeight = 28, kPatternWidth = 32, kPatternHeight = 36, kPatternCount = 40;
  const THostileCase cases[] = {
      {"bad magic", [](auto& b, size_t) { b[0] = 'X'; }, "magic"},
      {"future version", [](auto& b, size_t) { Put32At(b, 8, 2); }, "version"},
      {"huge record count", [](auto& b, size_t) { Put32At(b, 12, 0xFFFFFFF0u); }, "count"},
      {"more records than the index holds", [](auto& b, size_t) { Put32At(b, 12, 40); }, "index"},
      {"one record too many", [](auto& b, size_t) { Put32At(b, 12, 4); }, "index"},
      {"index beyond the file", [](auto& b, size_t) { Put32At(b, 16, 0x7FFFFFFF); }, "outside the file"},
      {"index inside the header", [](auto& b, size_t) { Put32At(b, 16, 8); }, "outside the file"},
      {"stored size past the data", [](auto& b, size_t i) { Put32At(b, i + kStored, 0xFFFFFFFFu); }, "outside"},
      {"key length zero", [](auto& b, size_t i) { b[i + kKeyLength] = 0; }, "key length"},
      {"key length 300", [](auto& b, size_t i) { b[i + kKeyLength] = 44; b[i + kKeyLength + 1] = 1; }, "key length"},
      {"key with a control code", [](auto& b, size_t i) { b[i + 44] = '\n'; }, "key"},
      {"unknown kind", [](auto& b, size_t i) { b[i + kKind] = 7; }, "kind"},
      {"unknown encoding", [](auto& b, size_t i) { b[i + kEncoding] = 9; }, "encoding"},
      {"huge decoded size", [](auto& b, size_t i) {
         // 16384 is the largest side tried that is not refused for itself; the next case fails
         // with 16385. The expected word shows that the decoded size is refused as implausible,
         // ahead of any complaint about the sheet size.
         Put32At(b, i + kWidth, 16384); Put32At(b, i + kHeight, 16384);
         Put32At(b, i + kSize, 0xFFFFFFFFu); }, "implausible"},
      {"sheet larger than the limit", [](auto& b, size_t i) { Put32At(b, i + kWidth, 16385); }, "sheet size"},
      {"sheet size against the decoded size", [](auto& b, size_t i) { Put32At(b, i + kHeight, 12); }, "sheet size"},
      {"pattern wider than the sheet", [](auto& b, size_t i) { Put32At(b, i + kPatternWidth, 9); }, "pattern larger"},
      {"pattern height zero", [](auto& b, size_t i) { Put32At(b, i + kPatternHeight, 0); }, "pattern size"},
      {"more patterns than cells", [](auto& b, size_t i) { Put32At(b, i + kPatternCount, 5); }, "pattern count"},
      {"no patterns", [](auto& b, size_t i) { Put32At(b, i + kPatternCount, 0); }, "pattern count"},
      {"decoded size one too many", [](auto& b, size_t i) {
         // Here the index agrees with itself: 8 x 7 x 4 is 224 bytes. Only decoding can expose the
         // lie, because the packed data yields 192.
         Put32At(b, i + kWidth, 8); Put32At(b, i + kHeight, 7); Put32At(b, i + kSize, 8 * 7 * 4); }, "decoded size"},
      {"trailing garbage in the index", [](auto& b, size_t) { b.push_back(0); }, "trailing"},
  };
  std::vector<uint8_t> good = SmallArchive(TArchiveEncoding::Lz4High);
  // The index offset is the 64-bit number at byte 16. The patches that change it write its low
  // half only, which is enough because the high half is zero in an archive this small.
  uint64_t index = 0;
  for (int i = 0; i < 8; ++i) index |= uint64_t{good[16 + i]} << (8 * i);
  // A picture packed with Lz4High is marked Lz4 in the index, as both share one decoder. If the
  // sheet were stored uncompressed, the last decoded size case would no longer test that decoder.
  ASSERT_EQ(good[index + kEncoding], static_cast<uint8_t>(TArchiveEncoding::Lz4)) << "the sheet must compress";
  for (const THostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.patch(bytes, index);
    // Without this step nearly every case would end at a checksum error, and the search for the
    // expected reason below would fail.
    Sign(bytes);
    std::string error;
    EXPECT_FALSE(ReadsCompletely(std::move(bytes), &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(ReadsCompletely(good, &error)) << error;  // the patching itself is sound
}

// Archives packed once by dan_pack and kept in tests/fixtures/archive (they also seed the fuzzer):
// files of format version 1 stay readable, and every encoding gives the same pixels.
TEST(ArchiveFixture, PackedArchivesOfEveryEncodingReadAlike) {
  const char* fixtures = std::getenv("ORV_FIXTURES");
  // An unset variable fails the test instead of skipping it, so a misconfigured run cannot pass
  // unnoticed.
  ASSERT_NE(fixtures, nullptr);
  std::vector<uint8_t> first;
  for (const char* name : {"small_lz4hc.dan", "small_zlib.dan", "small_png.dan", "small_stored.dan"}) {
    SCOPED_TRACE(name);
    std::string error;
    std::optional<TArchive> archive = TArchive::Open(fs::path(fixtures) / "archive" / name, &error);
    ASSERT_TRUE(archive) << error;
    ASSERT_EQ(archive->Count(), 2);
    const TArchiveRecordInfo& info = archive->Info(archive->IndexOf("patterns.image"));
    // Both sides are checked in one number: 8006 stands for 8 x 6, and 4003 below for 4 x 3.
    EXPECT_EQ(info.Width * 1000 + info.Height, 8006);
    EXPECT_EQ(info.PatternWidth * 1000 + info.PatternHeight, 4003);
    EXPECT_EQ(info.PatternCount, 3);
    std::vector<uint8_t> rgba, xml;
    ASSERT_TRUE(archive->ReadPicture(0, rgba, &error)) << error;
    ASSERT_TRUE(archive->ReadFile(archive->IndexOf("LEVELS.XML"), xml, &error)) << error;
    EXPECT_EQ(std::string(xml.begin(), xml.end()).substr(0, 5), "<?xml");
    // Pattern 1 (top right) is green at half alpha inside its 1-pixel transparent frame.
    const uint8_t* inner = &rgba[(1 * 8 + 5) * 4];
    // Pattern 1 starts at column 4, so pixel (5, 1) is the one just inside its frame. Green stays
    // at 255 despite the half alpha, which shows that the colour is not premultiplied.
    EXPECT_EQ(inner[1], 255);
    EXPECT_NEAR(inner[3], 128, 1);
    // Pixel (4, 0) is the corner of the same pattern's frame; adding 3 selects its alpha byte.
    EXPECT_EQ(rgba[(0 * 8 + 4) * 4 + 3], 0);
    // The first archive sets the reference and the other three are compared with it, so a
    // difference is reported under the name of the later archive.
    if (first.empty()) first = rgba;
    EXPECT_EQ(rgba, first);
  }
}

// The archives the build makes from data/: the game's Common.dan, and Test.dan from
// data/pictures/Test, which exercises the drawing pipeline end to end.
fs::path DataDir() {
  // Without the variable the path is relative, and the tests then depend on the working directory.
  const char* dir = std::getenv("ORV_DATA_DIR");
  return dir ? fs::path(dir) : fs::path("Data");
}

TEST(ArchiveData, CommonHoldsTheBlackPixel) {
  std::string error;
  std::optional<TArchive> archive = TArchive::Open(DataDir() / "Common.dan", &error);
  ASSERT_TRUE(archive) << error;
  const int32_t index = archive->IndexOf("BlackPixel.image");
  ASSERT_GE(index, 0);
  const TArchiveRecordInfo& info = archive->Info(index);
  EXPECT_EQ(info.Width, 1);
  EXPECT_EQ(info.Height, 1);
  EXPECT_EQ(info.PatternCount, 1);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(archive->ReadPicture(index, rgba, &error)) << error;
  // One opaque black pixel, in the order red, green, blue, alpha.
  EXPECT_EQ(rgba, (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST(ArchiveData, PackedPatternsAreTightRowMajorWithStraightAlpha) {
  std::string error;
  // TestData is a sibling of the data folder. A trailing slash in ORV_DATA_DIR would break this,
  // since parent_path then only drops the slash. For the fallback "Data" the parent is empty and
  // the path becomes TestData/Test.dan.
  std::optional<TArchive> archive = TArchive::Open(DataDir().parent_path() / "TestData" / "Test.dan", &error);
  ASSERT_TRUE(archive) << error;
  const int32_t index = archive->IndexOf("test_patterns.image");
  ASSERT_GE(index, 0);
  const TArchiveRecordInfo& info = archive->Info(index);
  // Six 16 x 12 patterns, three to a row: red, green, blue, yellow, magenta, cyan, each filled but
  // for a transparent 2-pixel frame, at half alpha in the second row.
  ASSERT_EQ(info.PatternWidth, 16);
  ASSERT_EQ(info.PatternHeight, 12);
  ASSERT_EQ(info.PatternCount, 6);
  ASSERT_EQ(info.Width, 48);
  ASSERT_EQ(info.Height, 24);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(archive->ReadPicture(index, rgba, &error)) << error;
  const uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
  for (int pattern = 0; pattern < 6; ++pattern) {
    SCOPED_TRACE(pattern);
    // Patterns run left to right, then down. Pattern 4 starts at (16, 12), so its centre is pixel
    // (24, 18), at byte (18 * 48 + 24) * 4 = 3552, and must be magenta.
    const int x0 = (pattern % 3) * 16, y0 = (pattern / 3) * 12;
    const uint8_t* centre = &rgba[((y0 + 6) * 48 + x0 + 8) * 4];
    EXPECT_EQ(centre[0], colours[pattern][0]);
    EXPECT_EQ(centre[1], colours[pattern][1]);
    EXPECT_EQ(centre[2], colours[pattern][2]);
    // Half of 255 is no whole number, so either rounding is accepted. The colours above must be
    // exact in the second row too, where premultiplied data would show about 128 instead of 255.
    EXPECT_NEAR(centre[3], pattern < 3 ? 255 : 128, 1);
    EXPECT_EQ(rgba[((y0 + 1) * 48 + x0 + 1) * 4 + 3], 0);    // inside the frame
    // Compared with the centre and not with a constant, because the half alpha may differ by one;
    // within a pattern it has to be uniform. Together with the line above, this pins the frame to
    // exactly 2 pixels at that corner.
    EXPECT_EQ(rgba[((y0 + 2) * 48 + x0 + 2) * 4 + 3], centre[3]);  // first filled pixel
  }
}

}  // namespace
}  // namespace orvane::platform
