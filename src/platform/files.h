// Files and folders: the program's own folder (Data/ sits beside the binary), game paths written with
// '\' resolved on case-sensitive file systems, whole-file reads with a size cap, the atomic whole-file
// write every file the game writes goes through, and the per-user folders (XDG base directories).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::platform {

// The folder of the running binary (from /proc/self/exe), never the current folder, so that a start from
// another folder still finds Data/. Falls back to the current folder (logged once) when the link cannot
// be read.
[[nodiscard]] std::filesystem::path ProgramFolder();
// The same as UTF-8 text with its trailing '/', as the log's report writes it.
[[nodiscard]] std::string ProgramFolderText();
// Tests point the program folder elsewhere; an empty path restores the binary's folder.
void OverrideProgramFolder(const std::filesystem::path& folder);

// A game path such as "Data\Common.dan" or "Data\Splash\" below `base` (the program folder by default):
// both '\' and '/' separate components, and a component whose exact name is missing is matched against
// the folder's entries without regard to ASCII case (the first match in name order wins). Components that
// match nothing are kept as written, so the result names where the file would be. An absolute game path
// ignores `base`.
[[nodiscard]] std::filesystem::path ResolveGamePath(std::string_view gamePath);
[[nodiscard]] std::filesystem::path ResolveGamePath(const std::filesystem::path& base, std::string_view gamePath);

// Reads a whole regular file. nullopt (and one log line) when it is missing, unreadable, not a regular
// file or larger than `maxBytes`.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                                std::size_t maxBytes);
// As above without a log line for a missing file (callers for whom absence is normal, such as Game.ini).
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadWholeFileIfExists(const std::filesystem::path& path,
                                                                        std::size_t maxBytes);

// Writes `bytes` as the whole new content of `path`: a temporary file in the same folder is written,
// flushed and fsynced, then renamed over the old file, then the folder is fsynced. On any failure the
// old file is untouched, the temporary file is removed, one log line says why, and false is returned.
// The folder must exist (see CreateFolders). A new file gets mode 0644, a replaced file keeps its mode.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The steps of WriteFileAtomic, for tests that make one of them fail.
enum class TAtomicWriteStep { Create, Write, Sync, Rename };
// Called before each step; returning false makes that step fail as if the system had refused it.
// An empty function removes the hook.
using TAtomicWriteHook = std::function<bool(TAtomicWriteStep step)>;
void SetAtomicWriteHook(TAtomicWriteHook hook);

// Creates the folder and every missing parent; true when it exists afterwards. Logs a failure.
bool CreateFolders(const std::filesystem::path& folder);
// Deletes a file; true when it is gone afterwards (a missing file counts as deleted). Logs a failure.
bool DeleteFile(const std::filesystem::path& path);
[[nodiscard]] bool FileExists(const std::filesystem::path& path);
[[nodiscard]] bool FolderExists(const std::filesystem::path& path);

struct TFolderEntry {
  std::string Name;  // the entry's own name, UTF-8
  bool IsFolder = false;
  uint64_t Size = 0;  // bytes, 0 for folders
};
// The entries of a folder sorted by name (bytewise); empty when the folder is missing or unreadable.
[[nodiscard]] std::vector<TFolderEntry> ListFolder(const std::filesystem::path& folder);

// The per-user folders, each "vantorel" below its XDG base: $XDG_CONFIG_HOME (Game.ini), $XDG_DATA_HOME
// (the profiles; the game's AppFolderPath) and $XDG_STATE_HOME (the log), else ~/.config, ~/.local/share
// and ~/.local/state. A relative or empty XDG value is ignored, as the XDG base-directory rules say. With
// neither an XDG value nor HOME, <program folder>/UserData is used (logged). Read from the environment at
// each call and not created here: each folder is created when first written.
[[nodiscard]] std::filesystem::path UserConfigFolder();
[[nodiscard]] std::filesystem::path UserDataFolder();
[[nodiscard]] std::filesystem::path UserStateFolder();

// A path as UTF-8 text (paths are bytes on Linux; this is their plain text).
[[nodiscard]] std::string PathText(const std::filesystem::path& path);

}  // namespace orvane::platform
