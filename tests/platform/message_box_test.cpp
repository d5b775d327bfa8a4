/*
 * Checks that a message box with no display to show it returns false and puts its title and text
 * into a single log line.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {

TEST(MessageBox, WithoutADisplayTheTextIsLoggedAndNothingBlocks) {
  // The test environment runs SDL's offscreen video driver.
  std::vector<std::string> lines;
  const TLogSink old = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(ShowMessageBox("Orvane", "The game is already running."));
  // Restored before the assertions, because the sink refers to a local vector and a failed ASSERT
  // leaves the test at once.
  SetLogSink(old);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Orvane"), std::string::npos);
  EXPECT_NE(lines[0].find("The game is already running."), std::string::npos);
}

}  // namespace
}  // namespace orvane::platform
