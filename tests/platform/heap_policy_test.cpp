// The large-block policy: after a large block is freed, the next one still gets pages of its own.
#include "platform/heap_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane::platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(HeapPolicy, LargeBlocksStayOutOfTheHeapAfterALargeFree) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only glibc's allocator has the policy";
#else
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer replaces the allocator";
  KeepLargeBlocksOutOfTheHeap();
  // Without the policy, freeing this block raises glibc's threshold above 2 MiB...
  void* first = std::malloc(size_t{8} << 20);
  ASSERT_NE(first, nullptr);
  std::memset(first, 1, 4096);
  std::free(first);
  // ...and this one would come from the heap.
  const size_t before = mallinfo2().hblkhd;
  void* second = std::malloc(size_t{2} << 20);
  ASSERT_NE(second, nullptr);
  EXPECT_GE(mallinfo2().hblkhd, before + (size_t{2} << 20));
  std::free(second);
  EXPECT_EQ(mallinfo2().hblkhd, before);
#endif
}

}  // namespace
}  // namespace orvane::platform
