// Speed of the kit's hot paths: notifying fires and subscribe/unsubscribe of the event channels
// side by side with the same workload on boost::signals2, asking fires, and the text scrambler.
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
    void Add(int v) { benchmark::DoNotOptimize(calls += v); }
    float Answer() { return answer; }
};

// Each channel case runs the same workload on the kit's Observable and on boost::signals2, so the
// pairs (BM_Observable*/BM_Signals2*) give the ratio within one run. Subscribers are distinct
// objects; the kit binds a member function, Signals2 a lambda calling the same member. The kit
// aims at a tenth of Signals2's time or less from 1 to 16 subscribers; 17, 32 and 100 show the
// growth beyond.
void FireSizes(benchmark::internal::Benchmark* b) {
    for (int subscribers : {1, 2, 4, 8, 16, 17, 32, 100})
        b->Arg(subscribers);
}

void BM_ObservableFire(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    Observable<> channel(ObserverType::Default);
    for (Subscriber& s : subscribers)
        channel += Action<>(&s, &Subscriber::Notify);
    for (auto _ : state)
        channel.Fire();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObservableFire)->Apply(FireSizes);

void BM_Signals2Fire(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void()> signal;
    for (Subscriber& s : subscribers)
        signal.connect([&s] { s.Notify(); });
    for (auto _ : state)
        signal();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2Fire)->Apply(FireSizes);

// One-parameter notification: Observable<int> against signal<void(int)>.
void BM_ObservableFireInt(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    Observable<int> channel(ObserverType::Parameter);
    for (Subscriber& s : subscribers)
        channel += Action<int>(&s, &Subscriber::Add);
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        channel.Fire(value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObservableFireInt)->Apply(FireSizes);

void BM_Signals2FireInt(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(int)> signal;
    for (Subscriber& s : subscribers)
        signal.connect([&s](int v) { s.Add(v); });
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        signal(value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2FireInt)->Apply(FireSizes);

// One subscriber joins and leaves a channel that already holds range(0) others.
void BM_ObservableSubscribeUnsubscribe(benchmark::State& state) {
    std::vector<Subscriber> others(static_cast<std::size_t>(state.range(0)));
    Observable<> channel(ObserverType::Default);
    for (Subscriber& s : others)
        channel += Action<>(&s, &Subscriber::Notify);
    Subscriber joiner;
    for (auto _ : state) {
        channel += Action<>(&joiner, &Subscriber::Notify);
        channel -= Action<>(&joiner, &Subscriber::Notify);
    }
}
BENCHMARK(BM_ObservableSubscribeUnsubscribe)->Arg(0)->Arg(100);

void BM_Signals2ConnectDisconnect(benchmark::State& state) {
    std::vector<Subscriber> others(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void()> signal;
    for (Subscriber& s : others)
        signal.connect([&s] { s.Notify(); });
    Subscriber joiner;
    for (auto _ : state) {
        boost::signals2::connection c = signal.connect([&joiner] { joiner.Notify(); });
        c.disconnect();
    }
}
BENCHMARK(BM_Signals2ConnectDisconnect)->Arg(0)->Arg(100);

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
