// What the frame benchmarks share: a count of the heap allocations made while a frame's own work runs
// (the aim is 0 in steady state), an offscreen canvas with a picture list on it, and the read-back that
// ends a frame. Include it in exactly one source file of a program: it replaces the global operator new.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image_list.h"

namespace orvane::bench {

// Counted only between StartCounting() and StopCounting(), so set-up and the read-back that ends each
// frame are left out.
inline bool gCounting = false;
inline uint64_t gAllocations = 0;

// The allocations of the counted parts of a run, reported per iteration as "allocs_per_frame".
class TAllocationCount {
 public:
  void StartCounting() {
    gAllocations = 0;
    gCounting = true;
  }
  void StopCounting() {
    gCounting = false;
    FTotal += gAllocations;
  }
  void Report(benchmark::State& state) const {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(FTotal) / static_cast<double>(state.iterations()));
  }

 private:
  uint64_t FTotal = 0;
};

// An offscreen canvas of width x height on the headless driver (unless one is chosen already) and a
// picture list on it; both empty when the driver gives no canvas.
struct TOffscreenScene {
  std::unique_ptr<platform::Canvas> Canvas;
  std::unique_ptr<platform::TImageList> Images;

  [[nodiscard]] bool Open(int32_t width, int32_t height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    Canvas = platform::Canvas::Offscreen(width, height, &error);
    if (Canvas == nullptr) return false;
    Images = std::make_unique<platform::TImageList>(Canvas.get());
    return true;
  }
};

// Ends a frame the way a real one ends: the renderer has to finish the batch before a pixel comes back.
inline void FinishFrame(platform::Canvas& canvas) {
  std::vector<uint32_t> pixel = canvas.ReadPixels(TRect{0, 0, 1, 1});
  benchmark::DoNotOptimize(pixel.data());
}

}  // namespace orvane::bench

// Every allocation of the program comes through these; GCC cannot see that the pairs below match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (orvane::bench::gCounting) ++orvane::bench::gAllocations;
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (orvane::bench::gCounting) ++orvane::bench::gAllocations;
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
