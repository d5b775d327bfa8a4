/*
 * Finds the program's folder, the per-user folders and game files, and reads, replaces, lists and
 * deletes files through POSIX calls and std::filesystem. Both public readers go through one capped
 * read loop, and a write goes to a temporary file that is renamed over the target at the end.
 * Failures come back as nullopt, false or a shorter list rather than as errors the caller must
 * catch, mostly with a log line. The overridden program folder and the write hook are process-wide
 * state; the mutex guards the folder alone, so the hook is to be set while no other thread writes.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so code running during static initialisation can
// already ask for the program folder.
std::mutex& FolderMutex() {
  static std::mutex mutex;
  return mutex;
}
fs::path& OverriddenFolder() {
  static fs::path folder;
  return folder;
}
TAtomicWriteHook& WriteHook() {
  static TAtomicWriteHook hook;
  return hook;
}

// Without a hook every step passes. With one, its false makes WriteFileAtomic take the same exit
// as a real system error.
bool StepAllowed(TAtomicWriteStep step) {
  const TAtomicWriteHook& hook = WriteHook();
  return !hook || hook(step);
}

// Independent of the locale: bytes outside A-Z pass through, so the bytes of a non-ASCII UTF-8
// letter have to match exactly.
char LowerASCII(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameCI(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerASCII(a[i]) != LowerASCII(b[i])) return false;
  }
  return true;
}

// Copied into a string because strerror's buffer may be overwritten by a later call.
std::string ErrnoText(int error) { return std::string(std::strerror(error)); }

fs::path BinaryFolder() {
  // The static initialiser runs once even with several threads, so the link is read once and a
  // failure is logged once.
  static const fs::path folder = [] {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
      ReportLine("Files: cannot read /proc/self/exe (" + error.message() + "), using the current folder");
      return fs::current_path(error);
    }
    return exe.parent_path();
  }();
  return folder;
}

// An absolute XDG value, or nothing: relative and empty values are to be ignored.
std::optional<fs::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // The test for '/' also rejects an empty value, whose first character is the terminator.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

// The XDG value replaces the whole base, homeRelative included: XDG_DATA_HOME=/srv/d gives
// /srv/d/vantorel, while HOME=/home/u alone gives /home/u/.local/share/vantorel.
fs::path UserFolder(const char* xdgName, const char* homeRelative) {
  if (std::optional<fs::path> base = AbsoluteEnv(xdgName)) return *base / "vantorel";
  if (std::optional<fs::path> home = AbsoluteEnv("HOME")) return *home / homeRelative / "vantorel";
  fs::path fallback = ProgramFolder() / "UserData";
  ReportLine(std::string("Files: neither ") + xdgName + " nor HOME is set, using " + PathText(fallback));
  return fallback;
}

std::optional<std::vector<uint8_t>> ReadWhole(const fs::path& path, std::size_t maxBytes, bool logMissing) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since building the log line may change errno.
    const int error = errno;
    if (error != ENOENT || logMissing) {
      ReportLine("Files: cannot open " + PathText(path) + ": " + ErrnoText(error));
    }
    return std::nullopt;
  }
  struct stat info {};
  // Folders and devices are turned away here, because st_size gives a usable length for regular
  // files.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ReportLine("Files: " + PathText(path) + " is not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
  // exactly maxBytes passes.
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    ReportLine("Files: " + PathText(path) + " has " + std::to_string(info.st_size) + " bytes, more than the " +
               std::to_string(maxBytes) + " allowed");
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // read may return fewer bytes than asked, so the loop goes on from `done`. The buffer keeps the
  // size fstat gave: bytes appended meanwhile are not read.
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ReportLine("Files: cannot read " + PathText(path) + ": " + ErrnoText(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;  // the file shrank while we read it: keep what is there
    done += static_cast<std::size_t>(got);
  }
  // Cuts the zero bytes left at the end when the file turned out shorter than fstat said.
  bytes.resize(done);
  ::close(fd);
  return bytes;
}

// Continues after short writes and interrupted calls. Empty input succeeds without a write, which
// leaves an empty file.
bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too, otherwise the loop could spin without progress.
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

fs::path ProgramFolder() {
  // The mutex is not recursive and stays held while BinaryFolder runs, so nothing called from
  // there may come back to ProgramFolder. The result is a copy, which a later override does not
  // touch.
  std::lock_guard lock(FolderMutex());
  if (!OverriddenFolder().empty()) return OverriddenFolder();
  return BinaryFolder();
}

std::string ProgramFolderText() {
  std::string text = PathText(ProgramFolder());
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

void OverrideProgramFolder(const fs::path& folder) {
  std::lock_guard lock(FolderMutex());
  OverriddenFolder() = folder;
}

fs::path ResolveGamePath(std::string_view gamePath) { return ResolveGamePath(ProgramFolder(), gamePath); }

// Walks the path one component at a time, carrying the real name found so far. With a folder
// "data" on disk, "Data\Common.dan" first becomes base/data, and Common.dan is then looked up
// inside it.
fs::path ResolveGamePath(const fs::path& base, std::string_view gamePath) {
  fs::path result = base;
  std::size_t start = 0;
  if (!gamePath.empty() && (gamePath[0] == '/' || gamePath[0] == '\\')) result = "/";
  bool matching = true;  // once a component is missing, nothing below it can exist
  // `<=` lets the last component through when no separator follows it. After a trailing separator
  // it yields one empty part, which is skipped, as are doubled separators.
  while (start <= gamePath.size()) {
    std::size_t end = gamePath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = gamePath.size();
    const std::string_view part = gamePath.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      result = result.parent_path();
      continue;
    }
    const fs::path exact = result / std::string(part);
    std::error_code error;
    // An exact name wins over one differing in case, and the folder is scanned just when the exact
    // name is missing.
    if (!matching || fs::exists(exact, error)) {
      result = exact;
      continue;
    }
    std::vector<std::string> candidates;
    for (fs::directory_iterator it(result, error), done; !error && it != done; it.increment(error)) {
      std::string name = it->path().filename().string();
      if (SameNameCI(name, part)) candidates.push_back(std::move(name));
    }
    if (candidates.empty()) {
      matching = false;
      result = exact;
      continue;
    }
    // Directory order is unspecified, so sorting makes the choice repeatable: of "DATA" and
    // "Data", "DATA" wins because 'A' sorts before 'a'.
    std::sort(candidates.begin(), candidates.end());
    result /= candidates.front();
  }
  return result;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  return ReadWhole(path, maxBytes, true);
}

std::optional<std::vector<uint8_t>> ReadWholeFileIfExists(const fs::path& path, std::size_t maxBytes) {
  return ReadWhole(path, maxBytes, false);
}

void SetAtomicWriteHook(TAtomicWriteHook hook) { WriteHook() = std::move(hook); }

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  // The temporary file has to share the target's folder: rename is atomic within one file system
  // and fails across two.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string temporary = ".";
  temporary += path.filename().string();
  temporary += ".XXXXXX";
  std::string name = (folder / temporary).string();
  // The error number arrives as an argument, taken before close and unlink can change errno.
  // `name` is captured by reference, so unlink sees the name mkostemp filled in.
  const auto fail = [&](std::string_view what, int error, int fd, bool created) {
    if (fd >= 0) ::close(fd);
    if (created) ::unlink(name.c_str());
    ReportLine("Files: cannot write " + PathText(path) + ": " + std::string(what) + ": " + ErrnoText(error) +
               "; the old file stays");
    return false;
  };

  if (!StepAllowed(TAtomicWriteStep::Create)) return fail("creating the temporary file", EIO, -1, false);
  // Replaces the six X's inside `name` with a unique suffix and creates the file, so two writers
  // of one target do not share a temporary file.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return fail("creating the temporary file", errno, -1, false);

  struct stat old {};
  // mkostemp creates the file with mode 0600, so the mode is set explicitly. The mask 07777 keeps
  // the permission bits and drops the file type from st_mode.
  const mode_t mode = (::stat(path.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);

  if (!StepAllowed(TAtomicWriteStep::Write)) return fail("writing", EIO, fd, true);
  if (!WriteAll(fd, bytes)) return fail("writing", errno, fd, true);
  if (!StepAllowed(TAtomicWriteStep::Sync)) return fail("syncing", EIO, fd, true);
  // Has to come before the rename: otherwise a crash could leave the final name on a file whose
  // data never reached the disk.
  if (::fsync(fd) != 0) return fail("syncing", errno, fd, true);
  // A failed close is passed on with -1, because the descriptor must not be closed a second time.
  if (::close(fd) != 0) return fail("closing", errno, -1, true);
  if (!StepAllowed(TAtomicWriteStep::Rename)) return fail("renaming", EIO, -1, true);
  // Readers see either the old content or the new, not a mix. From here on the temporary name no
  // longer exists and there is nothing to clean up.
  if (::rename(name.c_str(), path.c_str()) != 0) return fail("renaming", errno, -1, true);

  // The rename is durable only once the folder's entry is on disk; a failure here leaves the new file in
  // place, so it is only logged.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    ReportLine("Files: cannot sync the folder of " + PathText(path) + ": " + ErrnoText(errno));
  }
  if (dirFd >= 0) ::close(dirFd);
  return true;
}

bool CreateFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return true;
  fs::create_directories(folder, error);
  // The outcome is judged by what exists now, not by create_directories' result, so a folder
  // another process made in between counts as success.
  if (fs::is_directory(folder)) return true;
  ReportLine("Files: cannot create the folder " + PathText(folder) + ": " + error.message());
  return false;
}

bool DeleteFile(const fs::path& path) {
  // ENOENT is success because the caller wants the file gone, not necessarily removed by this
  // call.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  ReportLine("Files: cannot delete " + PathText(path) + ": " + ErrnoText(errno));
  return false;
}

bool FileExists(const fs::path& path) {
  std::error_code error;
  // The error_code overload turns an unreadable path into false instead of an exception. Symbolic
  // links are followed.
  return fs::is_regular_file(path, error);
}

bool FolderExists(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::vector<TFolderEntry> ListFolder(const fs::path& folder) {
  std::vector<TFolderEntry> entries;
  std::error_code error;
  // An error while opening or advancing ends the loop, and the entries gathered so far are still
  // returned.
  for (fs::directory_iterator it(folder, error), done; !error && it != done; it.increment(error)) {
    TFolderEntry entry;
    entry.Name = it->path().filename().string();
    // Kept apart from `error` so that one entry that cannot be examined, such as a dangling link,
    // is listed with size 0 and does not end the listing.
    std::error_code kindError;
    entry.IsFolder = it->is_directory(kindError);
    if (!entry.IsFolder) {
      const uintmax_t size = it->file_size(kindError);
      entry.Size = kindError ? 0 : static_cast<uint64_t>(size);
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
  return entries;
}

fs::path UserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }
fs::path UserDataFolder() { return UserFolder("XDG_DATA_HOME", ".local/share"); }
fs::path UserStateFolder() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

std::string PathText(const fs::path& path) { return path.string(); }

}  // namespace orvane::platform
