/*
 * Exercises the file layer against the real file system and environment: where user and program
 * folders resolve, how game paths written with backslashes and loose case map to names on disk,
 * and how reads, atomic writes and folder calls behave when they succeed or are refused. Tests
 * that touch the disk build a scratch folder, write fixtures with plain streams so the functions
 * under test do not prepare their own input, and remove the folder at the end. Environment
 * variables, the log sink, the program folder override and the atomic write hook are process-wide
 * state, so each test puts back what it changes before the next one runs.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {
namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class TScopedEnv {
 public:
  // Keeps the name as a bare pointer, so it must outlive the object; the callers pass string
  // literals or a table entry.
  TScopedEnv(const char* name, std::optional<std::string> value) : FName(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (const char* old = std::getenv(name)) FOld = std::string(old);
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that was unset before is unset again rather than left empty, since the two are
  // different states to getenv.
  ~TScopedEnv() {
    if (FOld) ::setenv(FName, FOld->c_str(), 1);
    else ::unsetenv(FName);
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

// The process id keeps simultaneous runs apart, and clearing the folder first removes leftovers of
// an earlier run that stopped before its own cleanup.
fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("orv_files_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the caller reads it.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects the platform's report lines for one scope.
class TCapturedLines {
 public:
  // The sink captures this, so the object must stay where it was built. The destructor body puts
  // the old sink back before Lines is destroyed, so no report can reach a dead vector.
  TCapturedLines() { FOld = SetLogSink([this](std::string_view line) { Lines.emplace_back(line); }); }
  ~TCapturedLines() { SetLogSink(FOld); }
  std::vector<std::string> Lines;

 private:
  TLogSink FOld;
};

TEST(FilesUserFolders, FollowXdgWithHomeDefaultsAndIgnoreRelativeOrEmptyValues) {
  struct TCase {
    const char* Variable;
    fs::path (*Folder)();
    const char* HomeDefault;
  };
  const TCase cases[] = {
      {"XDG_CONFIG_HOME", &UserConfigFolder, ".config"},
      {"XDG_DATA_HOME", &UserDataFolder, ".local/share"},
      {"XDG_STATE_HOME", &UserStateFolder, ".local/state"},
  };
  const TScopedEnv home("HOME", "/tmp/orv-home");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Variable);
    {
      const TScopedEnv xdg(c.Variable, "/srv/xdg");
      EXPECT_EQ(c.Folder(), fs::path("/srv/xdg/vantorel"));
    }
    // In order: variable unset, set but empty, and set to a relative path. All three must give the
    // folder under HOME, for example /tmp/orv-home/.config/vantorel.
    for (std::optional<std::string> ignored : {std::optional<std::string>(), std::optional<std::string>(""),
                                               std::optional<std::string>("relative/dir")}) {
      const TScopedEnv xdg(c.Variable, ignored);
      EXPECT_EQ(c.Folder(), fs::path("/tmp/orv-home") / c.HomeDefault / "vantorel");
    }
  }
}

TEST(FilesUserFolders, FallBackBesideTheProgramWithoutHomeOrXdg) {
  const TScopedEnv home("HOME", std::nullopt);
  const TScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  TCapturedLines log;
  EXPECT_EQ(UserConfigFolder(), ProgramFolder() / "UserData");
  EXPECT_EQ(log.Lines.size(), 1u);
}

TEST(FilesProgramFolder, IsTheBinarysFolderWithATrailingSeparatorInText) {
  EXPECT_TRUE(fs::exists(ProgramFolder() / "platform_tests"));
  const std::string text = ProgramFolderText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '/');
  OverrideProgramFolder("/opt/game");
  EXPECT_EQ(ResolveGamePath("Data\\Common.dan"), fs::path("/opt/game/Data/Common.dan"));
  // An empty path ends the override; without this, later tests would still see /opt/game as the
  // program folder.
  OverrideProgramFolder({});
  EXPECT_TRUE(fs::exists(ProgramFolder() / "platform_tests"));
}

TEST(FilesGamePaths, BackslashesAndCaseAreResolvedAgainstTheFolder) {
  const fs::path base = FreshFolder("resolve");
  WriteText(base / "Data" / "Common.dan", "c");
  WriteText(base / "Data" / "Splash" / "Intro.png", "s");
  WriteText(base / "Data" / "tData" / "Common" / "Text.xml", "t");
  // These two names differ only in case, so the test needs a case-sensitive file system; elsewhere
  // the second write would replace the first file.
  WriteText(base / "Data" / "same.txt", "lower");
  WriteText(base / "Data" / "Same.txt", "upper");
  struct TCase {
    const char* GamePath;
    fs::path Expected;
  };
  const TCase cases[] = {
      {"Data\\Common.dan", base / "Data/Common.dan"},
      {"data\\COMMON.DAN", base / "Data/Common.dan"},
      {"DATA\\splash\\", base / "Data/Splash"},
      {"Data\\Splash\\intro.PNG", base / "Data/Splash/Intro.png"},
      {"data/tdata\\common/text.XML", base / "Data/tData/Common/Text.xml"},
      {"Data\\Same.txt", base / "Data/Same.txt"},              // the exact name wins over a case twin
      {"Data\\SAME.TXT", base / "Data/Same.txt"},              // first in name order: 'S' < 's'
      {"data\\Missing\\file.dan", base / "Data/Missing/file.dan"},  // kept as written below the match
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.GamePath);
    EXPECT_EQ(ResolveGamePath(base, c.GamePath), c.Expected);
  }
  fs::remove_all(base);
}

TEST(FilesRead, WholeFileRespectsTheCapAndRefusesWhatIsNotAFile) {
  const fs::path base = FreshFolder("read");
  WriteText(base / "ten.bin", std::string("0123456789"));
  TCapturedLines log;
  const std::optional<std::vector<uint8_t>> whole = ReadWholeFile(base / "ten.bin", 10);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(std::string(whole->begin(), whole->end()), "0123456789");
  // The cap is inclusive: ten bytes pass with a limit of 10 and are refused with 9, not cut short.
  EXPECT_FALSE(ReadWholeFile(base / "ten.bin", 9).has_value());
  EXPECT_FALSE(ReadWholeFile(base, 1000).has_value());
  EXPECT_FALSE(ReadWholeFile(base / "none.bin", 1000).has_value());
  EXPECT_EQ(log.Lines.size(), 3u);  // one line per refusal
  EXPECT_FALSE(ReadWholeFileIfExists(base / "none.bin", 1000).has_value());
  EXPECT_EQ(log.Lines.size(), 3u);  // absence is not worth a line here
  // The comma operator creates the file before reading it. An empty file fits a cap of 0 and gives
  // an engaged optional holding an empty vector, which keeps it distinct from a refusal.
  const std::optional<std::vector<uint8_t>> empty = (WriteText(base / "empty", ""), ReadWholeFile(base / "empty", 0));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  fs::remove_all(base);
}

TEST(FilesAtomicWrite, ReplacesTheFileAndKeepsItsMode) {
  const fs::path base = FreshFolder("atomic");
  const fs::path file = base / "Game.ini";
  ASSERT_TRUE(WriteFileAtomic(file, "first"));
  EXPECT_EQ(ReadText(file), "first");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  ::chmod(file.c_str(), 0600);
  // The mode was narrowed to 0600 in between, so the check below shows that a rewrite carries over
  // the existing file's mode instead of going back to 0644.
  ASSERT_TRUE(WriteFileAtomic(file, "second"));
  EXPECT_EQ(ReadText(file), "second");
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ListFolder(base).size(), 1u);
  fs::remove_all(base);
}

TEST(FilesAtomicWrite, AFailureAtAnyStepLeavesTheOldFileAndNoLeftovers) {
  const fs::path base = FreshFolder("atomic_fail");
  const fs::path file = base / "Game.ini";
  WriteText(file, "old content");
  for (TAtomicWriteStep failing : {TAtomicWriteStep::Create, TAtomicWriteStep::Write, TAtomicWriteStep::Sync,
                                   TAtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    // Returning false from the hook makes that one step fail, while the steps before it really
    // run.
    SetAtomicWriteHook([failing](TAtomicWriteStep step) { return step != failing; });
    TCapturedLines log;
    EXPECT_FALSE(WriteFileAtomic(file, "new content"));
    // Cleared ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // otherwise keep the hook installed.
    SetAtomicWriteHook({});
    EXPECT_EQ(ReadText(file), "old content");
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_NE(log.Lines[0].find("Game.ini"), std::string::npos);
    const std::vector<TFolderEntry> entries = ListFolder(base);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, "Game.ini");
  }
  TCapturedLines log;
  // A missing parent folder is a failure with one report line; the write does not create it.
  EXPECT_FALSE(WriteFileAtomic(base / "no_such_folder" / "Game.ini", "x"));
  EXPECT_EQ(log.Lines.size(), 1u);
  fs::remove_all(base);
}

TEST(FilesFolders, CreateListAndDelete) {
  const fs::path base = FreshFolder("folders");
  ASSERT_TRUE(CreateFolders(base / "a" / "b" / "c"));
  EXPECT_TRUE(FolderExists(base / "a" / "b" / "c"));
  EXPECT_TRUE(CreateFolders(base / "a"));  // existing already
  WriteText(base / "b.txt", "12345");
  WriteText(base / "A.txt", "1");
  // Names sort by character code, so "A.txt" precedes "a" ('A' is 65, 'a' is 97). The nested
  // folders b and c are not listed, which leaves three entries.
  const std::vector<TFolderEntry> entries = ListFolder(base);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name, "A.txt");
  EXPECT_EQ(entries[0].Size, 1u);
  EXPECT_EQ(entries[1].Name, "a");
  EXPECT_TRUE(entries[1].IsFolder);
  EXPECT_EQ(entries[2].Name, "b.txt");
  EXPECT_EQ(entries[2].Size, 5u);
  EXPECT_TRUE(FileExists(base / "b.txt"));
  EXPECT_TRUE(DeleteFile(base / "b.txt"));
  EXPECT_FALSE(FileExists(base / "b.txt"));
  EXPECT_TRUE(DeleteFile(base / "b.txt"));  // gone already counts as deleted
  EXPECT_TRUE(ListFolder(base / "none").empty());
  fs::remove_all(base);
}

}  // namespace
}  // namespace orvane::platform
