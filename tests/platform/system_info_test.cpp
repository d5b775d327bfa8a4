/*
 * Checks the system report by ranges and relations between its values, since the real numbers
 * differ from machine to machine. Only the user name is fixed, through the USER variable.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace orvane::platform {
namespace {

TEST(SystemInfo, ReportsWhatLinuxKnows) {
  const char* oldUser = std::getenv("USER");
  // Copied, because the pointer from getenv may not survive the setenv below.
  const std::string saved = oldUser ? oldUser : "";
  ::setenv("USER", "tester", 1);
  const TSystemInfo info = QuerySystemInfo(std::filesystem::temp_directory_path());
  // Put back before the first ASSERT, which could leave the test early.
  if (oldUser) ::setenv("USER", saved.c_str(), 1);
  else ::unsetenv("USER");

  ASSERT_TRUE(info.UserName.has_value());
  EXPECT_EQ(*info.UserName, "tester");
  EXPECT_TRUE(info.ComputerName.has_value());
  EXPECT_GE(info.Cores, 1u);
  EXPECT_GT(info.TotalPhysical, 0u);
  EXPECT_LE(info.AvailablePhysical, info.TotalPhysical);
  EXPECT_GE(info.TotalPageFile, info.TotalPhysical);
  EXPECT_LE(info.MemoryLoadPercent, 100u);
  EXPECT_GT(info.DiskSize, 0u);
  EXPECT_LE(info.DiskFree, info.DiskSize);
  EXPECT_FALSE(info.OSName.empty());
#if defined(__x86_64__)
  EXPECT_EQ(info.ProcessorType, 8664u);
#endif
}

TEST(SystemInfo, LocalTimeIsAPlausibleDate) {
  const TLocalTime now = LocalTimeNow();
  EXPECT_GE(now.Year, 2024);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);
  // 60 is allowed for a leap second.
  EXPECT_LE(now.Second, 60);
}

}  // namespace
}  // namespace orvane::platform
