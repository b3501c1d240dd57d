// Speed of the kit's hot paths: notifying fires and subscribe/unsubscribe of the event channels
// side by side with the same workload on boost::signals2, asking fires, and the text scrambler.
#include <benchmark/benchmark.h>

#include <boost/signals2/dummy_mutex.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/signal_type.hpp>
#include <string>
#include <type_traits>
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
// A second kind of subscriber with the same bodies, for channels whose neighbours differ.
struct OtherSubscriber {
    int calls = 0;
    void Notify() { benchmark::DoNotOptimize(++calls); }
    void Add(int v) { benchmark::DoNotOptimize(calls += v); }
};

// Each channel case runs the same workload on the kit's Observable and on boost::signals2, so the
// pairs (BM_Observable*/BM_Signals2*) give the ratio within one run. Subscribers are distinct
// objects with the same handler bodies on both sides; Signals2 connects a lambda calling the
// member. The kit aims at a tenth of Signals2's time or less from 1 to 16 subscribers, against
// Signals2 as shipped and against its fastest form (BM_Signals2Unlocked*: no mutex); 17, 32 and
// 100 show the growth beyond.
//
// The kit's handlers are bound three ways: BM_ObservableFire* with the method fixed at compile
// time (Action<>::Bind), the ...Pointer cases from a member function pointer at run time (as most
// of the game subscribes), and the ...Mixed cases with two subscriber classes in turn, so that no
// two neighbours share a method and each handler is an indirect call of its own.
void FireSizes(benchmark::internal::Benchmark* b) {
    for (int subscribers : {1, 2, 4, 8, 16, 17, 32, 100})
        b->Arg(subscribers);
}

enum class Binding { Bound, Pointer, Mixed };

// The handlers of n subscribers, bound the given way; Notify for Action<>, Add for Action<int>.
template <class H>
struct Subscribers {
    Subscribers(std::size_t n, Binding binding) : ones(n), others(n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (binding == Binding::Mixed && i % 2 == 1)
                handlers.push_back(Bound<OtherSubscriber>(&others[i]));
            else if (binding == Binding::Pointer)
                handlers.push_back(FromPointer(&ones[i]));
            else
                handlers.push_back(Bound<Subscriber>(&ones[i]));
        }
    }
    template <class S>
    static H Bound(S* s) {
        if constexpr (std::is_same_v<H, Action<>>)
            return H::template Bind<&S::Notify>(s);
        else
            return H::template Bind<&S::Add>(s);
    }
    static H FromPointer(Subscriber* s) {
        if constexpr (std::is_same_v<H, Action<>>)
            return H(s, &Subscriber::Notify);
        else
            return H(s, &Subscriber::Add);
    }
    std::vector<Subscriber> ones;
    std::vector<OtherSubscriber> others;
    std::vector<H> handlers;
};

template <Binding binding>
void ObservableFire(benchmark::State& state) {
    const Subscribers<Action<>> subscribers(static_cast<std::size_t>(state.range(0)), binding);
    Observable<> channel(ObserverType::Default);
    for (const Action<>& h : subscribers.handlers)
        channel += h;
    for (auto _ : state)
        channel.Fire();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
template <Binding binding>
void ObservableFireInt(benchmark::State& state) {
    const Subscribers<Action<int>> subscribers(static_cast<std::size_t>(state.range(0)), binding);
    Observable<int> channel(ObserverType::Parameter);
    for (const Action<int>& h : subscribers.handlers)
        channel += h;
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        channel.Fire(value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Signals2 as shipped (a mutex per signal and per connection) and at its fastest: the same signal
// with boost's dummy_mutex, which takes no lock, as the kit's main-thread channels take none.
template <class Signature>
using UnlockedSignal = typename boost::signals2::signal_type<
    Signature, boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

template <class Signal>
void Signals2Fire(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    Signal signal;
    for (Subscriber& s : subscribers)
        signal.connect([&s] { s.Notify(); });
    for (auto _ : state)
        signal();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
template <class Signal>
void Signals2FireInt(benchmark::State& state) {
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    Signal signal;
    for (Subscriber& s : subscribers)
        signal.connect([&s](int v) { s.Add(v); });
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        signal(value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ObservableFire(benchmark::State& state) {
    ObservableFire<Binding::Bound>(state);
}
void BM_ObservableFirePointer(benchmark::State& state) {
    ObservableFire<Binding::Pointer>(state);
}
void BM_ObservableFireMixed(benchmark::State& state) {
    ObservableFire<Binding::Mixed>(state);
}
void BM_Signals2Fire(benchmark::State& state) {
    Signals2Fire<boost::signals2::signal<void()>>(state);
}
void BM_Signals2UnlockedFire(benchmark::State& state) {
    Signals2Fire<UnlockedSignal<void()>>(state);
}
BENCHMARK(BM_ObservableFire)->Apply(FireSizes);
BENCHMARK(BM_ObservableFirePointer)->Apply(FireSizes);
BENCHMARK(BM_ObservableFireMixed)->Apply(FireSizes);
BENCHMARK(BM_Signals2Fire)->Apply(FireSizes);
BENCHMARK(BM_Signals2UnlockedFire)->Apply(FireSizes);

// One-parameter notification: Observable<int> against signal<void(int)>.
void BM_ObservableFireInt(benchmark::State& state) {
    ObservableFireInt<Binding::Bound>(state);
}
void BM_ObservableFireIntPointer(benchmark::State& state) {
    ObservableFireInt<Binding::Pointer>(state);
}
void BM_ObservableFireIntMixed(benchmark::State& state) {
    ObservableFireInt<Binding::Mixed>(state);
}
void BM_Signals2FireInt(benchmark::State& state) {
    Signals2FireInt<boost::signals2::signal<void(int)>>(state);
}
void BM_Signals2UnlockedFireInt(benchmark::State& state) {
    Signals2FireInt<UnlockedSignal<void(int)>>(state);
}
BENCHMARK(BM_ObservableFireInt)->Apply(FireSizes);
BENCHMARK(BM_ObservableFireIntPointer)->Apply(FireSizes);
BENCHMARK(BM_ObservableFireIntMixed)->Apply(FireSizes);
BENCHMARK(BM_Signals2FireInt)->Apply(FireSizes);
BENCHMARK(BM_Signals2UnlockedFireInt)->Apply(FireSizes);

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
