// One place where every layer reports a line for the log. Until the game's log is open the lines go to
// stderr; the log installs itself as the sink when it opens.
#pragma once
#include <functional>
#include <string_view>

namespace orvane::platform {

using TLogSink = std::function<void(std::string_view line)>;

// Reports one line (no trailing newline needed).
void ReportLine(std::string_view line);
// Replaces the sink; an empty function restores stderr. Returns the previous sink.
TLogSink SetLogSink(TLogSink sink);

}  // namespace orvane::platform
