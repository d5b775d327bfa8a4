#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/diagnostics.h"
#include "platform/files.h"

namespace orvane::platform {

std::filesystem::path DefaultInstanceLockPath() { return UserDataFolder() / "Vantorel.lock"; }

TSingleInstance::TSingleInstance(const std::filesystem::path& lockFile) {
  if (lockFile.has_parent_path()) CreateFolders(lockFile.parent_path());
  FHandle = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (FHandle < 0) {
    ReportLine("Single instance: cannot open " + PathText(lockFile) + ": " + std::strerror(errno) +
               "; starting without the guard");
    FAcquired = true;
    return;
  }
  int result = 0;
  do {
    result = ::flock(FHandle, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    FAcquired = true;
    return;
  }
  if (errno == EWOULDBLOCK) {
    ::close(FHandle);
    FHandle = -1;
    FAcquired = false;
    return;
  }
  ReportLine("Single instance: cannot lock " + PathText(lockFile) + ": " + std::strerror(errno) +
             "; starting without the guard");
  FAcquired = true;
}

TSingleInstance::~TSingleInstance() {
  // Closing the last descriptor of the open file releases the lock; the file itself stays, since
  // removing it would race with a copy that is just opening it.
  if (FHandle >= 0) ::close(FHandle);
}

}  // namespace orvane::platform
