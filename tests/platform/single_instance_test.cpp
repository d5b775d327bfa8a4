#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace orvane::platform {
namespace {
namespace fs = std::filesystem;

fs::path LockPath() {
  const fs::path folder = fs::temp_directory_path() / ("orv_instance_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  return folder / "sub" / "Vantorel.lock";
}

// Tries the lock in a child process: its exit code is 0 when it got the lock, 1 when it did not.
int ChildTries(const fs::path& lock) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool acquired = TSingleInstance(lock).Acquired();
    ::_exit(acquired ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, ASecondHolderFailsWhileTheFirstLivesAndSucceedsAfter) {
  const fs::path lock = LockPath();
  {
    std::optional<TSingleInstance> first(std::in_place, lock);
    ASSERT_TRUE(first->Acquired());
    EXPECT_TRUE(fs::exists(lock));  // the folder was created for it
    EXPECT_EQ(ChildTries(lock), 1);
    EXPECT_FALSE(TSingleInstance(lock).Acquired());  // a second open in the same process conflicts too
    EXPECT_TRUE(first->Acquired());                  // and leaves the first undisturbed
    EXPECT_EQ(ChildTries(lock), 1);
    first.reset();
    EXPECT_EQ(ChildTries(lock), 0);
  }
  fs::remove_all(lock.parent_path().parent_path());
}

TEST(SingleInstance, ALockHeldByAnotherProcessBlocksThisOne) {
  const fs::path lock = LockPath();
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    TSingleInstance holder(lock);
    const char flag = holder.Acquired() ? 'y' : 'n';
    (void)!::write(ready[1], &flag, 1);
    char done = 0;
    (void)!::read(release[0], &done, 1);
    ::_exit(0);
  }
  char flag = 0;
  ASSERT_EQ(::read(ready[0], &flag, 1), 1);
  EXPECT_EQ(flag, 'y');
  EXPECT_FALSE(TSingleInstance(lock).Acquired());
  (void)!::write(release[1], "x", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The holder's exit released the lock.
  EXPECT_TRUE(TSingleInstance(lock).Acquired());
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  fs::remove_all(lock.parent_path().parent_path());
}

}  // namespace
}  // namespace orvane::platform
