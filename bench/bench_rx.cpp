// Cost of one notification through the reactive streams, by subscriber count.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace {

// The handles stay in subs until the function ends, and each subscriber adds to the same sum. With
// 8 subscribers one OnNext counts as 8 items, which makes the rates comparable across sizes.
void BM_SubjectOnNext(benchmark::State& state) {
  zr::Subject<int> subject;
  long long sum = 0;
  std::vector<zr::Disposable> subs;
  for (int i = 0; i < state.range(0); ++i) subs.push_back(subject.Subscribe([&](const int& v) { sum += v; }));
  int v = 0;
  for (auto _ : state) subject.OnNext(++v);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectOnNext)->Arg(1)->Arg(8)->Arg(64);

void BM_ReactivePropertyChange(benchmark::State& state) {
  zr::ReactiveProperty<int> property(0);
  long long sum = 0;
  std::vector<zr::Disposable> subs;
  for (int i = 0; i < state.range(0); ++i) subs.push_back(property.Subscribe([&](const int& v) { sum += v; }));
  int v = 0;
  // The property starts at 0 and v is raised before each write, so every write carries a value
  // different from the last one.
  for (auto _ : state) property.SetValue(++v);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReactivePropertyChange)->Arg(1)->Arg(8)->Arg(64);

void BM_ReactivePropertyUnchangedWrite(benchmark::State& state) {
  zr::ReactiveProperty<int> property(7);
  long long sum = 0;
  auto sub = property.Subscribe([&](const int& v) { sum += v; });
  // Writes the value the property already holds, so this measures a write that changes nothing.
  for (auto _ : state) property.SetValue(7);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReactivePropertyUnchangedWrite);

void BM_SubscribeAndDispose(benchmark::State& state) {
  zr::Subject<int> subject;
  for (auto _ : state) {
    auto d = subject.Subscribe([](const int&) {});
    // Disposing inside the loop keeps subscriptions from piling up on the subject, so later
    // iterations do the same work as early ones.
    d.Dispose();
  }
}
BENCHMARK(BM_SubscribeAndDispose);

}  // namespace
