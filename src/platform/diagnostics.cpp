/*
 * Passes log lines to a single process-wide sink, or to stderr while none is set.
 */
#include "platform/diagnostics.h"

#include <cstdio>
#include <utility>

namespace orvane::platform {
namespace {
TLogSink& Sink() {
  static TLogSink sink;
  return sink;
}
}  // namespace

void ReportLine(std::string_view line) {
  if (const TLogSink& sink = Sink()) {
    sink(line);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TLogSink SetLogSink(TLogSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace orvane::platform
