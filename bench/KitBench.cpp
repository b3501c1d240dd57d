// Speed of the kit's hot paths: notifying and asking fires of the event channels (against the
// same slots on boost::signals2), and the text scrambler.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <string>
#include <vector>

#include "Kit/Events/Observable.h"
#include "Kit/Utility/Utility.h"

using namespace ZarnKit::Events;

namespace {

struct Subscriber {
    int calls = 0;
    float answer = 1.f;
    void Notify() { benchmark::DoNotOptimize(++calls); }
    float Answer() { return answer; }
};

void BM_ObservableFire(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    Observable<> channel(ObserverType::Default);
    for (Subscriber& s : subscribers)
        channel += Action<>(&s, &Subscriber::Notify);
    for (auto _ : state)
        channel.Fire();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObservableFire)->Arg(8);

void BM_Signals2Fire(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void()> signal;
    for (Subscriber& s : subscribers)
        signal.connect([&s] { s.Notify(); });
    for (auto _ : state)
        signal();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2Fire)->Arg(8);

void BM_ObservableAsk(benchmark::State& state) {
    Subscriber a, b;
    Observable<float> channel(ObserverType::Callback);
    channel += Func<float>(&a, &Subscriber::Answer);
    channel += Func<float>(&b, &Subscriber::Answer);
    for (auto _ : state)
        benchmark::DoNotOptimize(channel.Fire());
}
BENCHMARK(BM_ObservableAsk);

void BM_Encrypt(benchmark::State& state) {
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'x');
    for (auto _ : state) {
        std::u16string scrambled = ZarnKit::Utility::Encrypt(text, 0x5A3C);
        benchmark::DoNotOptimize(scrambled.data());
    }
}
BENCHMARK(BM_Encrypt)->Arg(32);

}  // namespace
