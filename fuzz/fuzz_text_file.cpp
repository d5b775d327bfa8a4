// Fuzzes the text file reader: any bytes, read as Text.xml, never crash or overread.
#include <cstddef>
#include <cstdint>

#include "platform/diagnostics.h"
#include "shell/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    orvane::platform::SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  orvane::LoadTextsFromMemory(data, size, "fuzz");
  orvane::ResetTexts();
  return 0;
}
