// The guard against a second running copy of the game: an exclusive lock on a file in the per-user
// folder, held for the life of the object and dropped by the system when the process ends, however it
// ends, so a crashed first copy never blocks the next start.
#pragma once
#include <filesystem>

namespace orvane::platform {

// The lock file start-up uses: "Vantorel.lock" in the per-user data folder.
[[nodiscard]] std::filesystem::path DefaultInstanceLockPath();

class TSingleInstance {
 public:
  // Creates the lock file (and its folder) when missing and tries to lock it without waiting. Another
  // holder, in this process or another, makes Acquired() false. A file that cannot be created or locked
  // for any other reason is logged and counts as acquired, so a read-only home never stops the game.
  explicit TSingleInstance(const std::filesystem::path& lockFile = DefaultInstanceLockPath());
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // True when this object holds the lock (or the lock could not be used at all, see above).
  [[nodiscard]] bool Acquired() const { return FAcquired; }

 private:
  int FHandle = -1;
  bool FAcquired = false;
};

}  // namespace orvane::platform
