// Streams notify every frame in places; with stable subscribers a notification must not allocate.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace {

bool g_counting = false;
std::size_t g_allocations = 0;

}  // namespace

// Counting replacements of the global allocation functions. GCC flags free() inside a replaced
// operator delete as a mismatch once it inlines both sides; here the pairing is ours and correct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace zr {
namespace {

// Subscriptions made with (void) run until their source completes or is
// destroyed with the test: dropping the handle is the point there.

template <class Fn>
std::size_t AllocationsDuring(Fn&& fn) {
  g_allocations = 0;
  g_counting = true;
  fn();
  g_counting = false;
  return g_allocations;
}

TEST(Allocations, NoneWhileNotifyingStableSubscribers) {
  Subject<int> subject;
  ReactiveProperty<int> property(0);
  int sum = 0;
  for (int i = 0; i < 3; ++i) {
    (void)subject.Subscribe([&sum](int v) { sum += v; });
    (void)property.Subscribe([&sum](int v) { sum += v; });
  }
  (void)subject.AsObservable()
      .Where([](int v) { return v > 0; })
      .Select([](int v) { return v * 2; })
      .Subscribe([&sum](int v) { sum += v; });

  const std::size_t allocations = AllocationsDuring([&] {
    for (int frame = 1; frame <= 100; ++frame) {
      subject.OnNext(frame);
      property.SetValue(frame);
    }
  });

  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace zr
