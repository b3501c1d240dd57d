#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Kit/Events/Observable.h"
#include "Kit/KitTestSupport.h"

using namespace ZarnKit::Events;
using Engine::LogLevel;

namespace {

// Subscribers that record who was called, and can change their channel while being called.
struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    std::function<void()> during;

    void Notify() {
        calls->push_back(name);
        if (during)
            during();
    }
    void Take(int value) { calls->push_back(name + ":" + std::to_string(value)); }
    void Both(int a, float b) { calls->push_back(name + ":" + std::to_string(a + int(b))); }
    void Fail() {
        calls->push_back(name);
        throw std::runtime_error("handler failed");
    }
    float Answer() {
        calls->push_back(name);
        return answer;
    }
    int Twice(int x) { return 2 * x + offset; }
    float answer = 0.f;
    int offset = 0;
};

class ObservableTest : public KitTest::KitTest {
protected:
    Recorder Make(std::string name) { return Recorder{&calls, std::move(name), {}}; }
    std::vector<std::string> calls;
};

const std::string kRefusal =
    "<color=red>ERROR: </color> Registering/Un-Registering Invalid Observer of type '{0}', type "
    "must be '{1}'";

std::string Refusal(const std::string& requested, const std::string& own) {
    std::string text = kRefusal;
    text.replace(text.find("{0}"), 3, requested);
    text.replace(text.find("{1}"), 3, own);
    return text;
}

}  // namespace

TEST_F(ObservableTest, DuplicateSubscriptionsCollapseAndOneRemovalRemoves) {
    Observable<> channel(ObserverType::Default);
    Recorder a = Make("a");
    channel += Action<>(&a, &Recorder::Notify);
    Observable<>& same = channel + Action<>(&a, &Recorder::Notify);  // built anew
    EXPECT_EQ(&same, &channel);
    channel.Fire();
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    channel -= Action<>(&a, &Recorder::Notify);
    channel.Fire();
    EXPECT_EQ(calls.size(), 1u);
    channel -= Action<>(&a, &Recorder::Notify);  // absent: nothing changes, nothing is logged
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ObservableTest, NotifyingFireUsesTheSnapshotTakenWhenItBegan) {
    Observable<> channel(ObserverType::Default);
    Recorder h1 = Make("H1"), h2 = Make("H2"), h3 = Make("H3"), h4 = Make("H4");
    channel += Action<>(&h1, &Recorder::Notify);
    channel += Action<>(&h2, &Recorder::Notify);
    channel += Action<>(&h3, &Recorder::Notify);
    h1.during = [&] {
        channel -= Action<>(&h2, &Recorder::Notify);
        channel += Action<>(&h4, &Recorder::Notify);
    };
    channel.Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H2", "H3"}));
    calls.clear();
    h1.during = nullptr;
    channel.Fire();
    // H4 took the place H2 left.
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H4", "H3"}));
}

TEST_F(ObservableTest, AFailingHandlerEndsTheFiringAndKeepsTheSubscriptions) {
    Observable<> channel(ObserverType::Default);
    Recorder h1 = Make("H1"), h2 = Make("H2"), h3 = Make("H3");
    channel += Action<>(&h1, &Recorder::Notify);
    channel += Action<>(&h2, &Recorder::Fail);
    channel += Action<>(&h3, &Recorder::Notify);
    EXPECT_THROW(channel.Fire(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H2"}));
    EXPECT_EQ(channel.ActionCount(), 3u);
}

TEST_F(ObservableTest, WrongKindsAreRefusedWithTheWarning) {
    Recorder r = Make("r");
    Observable<float> parameterChannel(ObserverType::Parameter);
    parameterChannel += Func<float>(&r, &Recorder::Answer);
    EXPECT_EQ(parameterChannel.FunctionCount(), 0u);
    EXPECT_EQ(parameterChannel.Fire(), 0.f);

    Observable<int> callbackChannel(ObserverType::Callback);
    callbackChannel += Action<int>(&r, &Recorder::Take);
    callbackChannel -= Action<int>(&r, &Recorder::Take);  // a refused removal warns too
    callbackChannel.Fire(5);
    EXPECT_TRUE(calls.empty());

    Observable<int> neither(ObserverType::CallbackAndParameter);
    neither += Action<int>(&r, &Recorder::Take);
    EXPECT_EQ(neither.ActionCount(), 0u);

    EXPECT_EQ(log.At(LogLevel::Warning),
              (std::vector<std::string>{
                  Refusal("Callback", "Parameter"), Refusal("Parameter", "Callback"),
                  Refusal("Parameter", "Callback"), Refusal("Parameter", "CallbackAndParameter")}));
}

TEST_F(ObservableTest, APlainChannelAcceptsParameterlessHandlersWhateverItsType) {
    Observable<> channel(ObserverType::Callback);
    Recorder r = Make("r");
    channel += Action<>(&r, &Recorder::Notify);
    channel.Fire();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ObservableTest, AskingFireAsksOnlyTheFirstFunctionInSetOrder) {
    Observable<float> channel(ObserverType::Callback);
    Recorder a = Make("A"), b = Make("B");
    a.answer = 1.5f;
    b.answer = 2.5f;
    channel += Func<float>(&a, &Recorder::Answer);
    channel += Func<float>(&b, &Recorder::Answer);
    EXPECT_EQ(channel.Fire(), 1.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    channel -= Func<float>(&a, &Recorder::Answer);
    EXPECT_EQ(channel.Fire(), 2.5f);
    channel -= Func<float>(&b, &Recorder::Answer);
    EXPECT_EQ(channel.Fire(), 0.f);
}

TEST_F(ObservableTest, AskingFiresWithoutFunctionsAnswerTheDefault) {
    Observable<bool> flag(ObserverType::Callback);
    EXPECT_FALSE(flag.Fire());
    Observable<Gulpa::HoleSizeThreshold> threshold(ObserverType::Callback);
    EXPECT_EQ(threshold.Fire(), Gulpa::HoleSizeThreshold(0.f, 0.f));
    Observable<Gulpa::GetClockViewEventData> clock(ObserverType::Callback);
    EXPECT_FALSE(clock.Fire().ClockView);
}

TEST_F(ObservableTest, ParameterChannelNotifiesOneParameterHandlersInOrder) {
    Observable<int> channel(ObserverType::Parameter);
    Recorder a = Make("a"), b = Make("b");
    channel += Action<int>(&a, &Recorder::Take);
    channel += Action<int>(&b, &Recorder::Take);
    channel.Fire(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7"}));
}

TEST_F(ObservableTest, FunctionChannelWithAParameterAsksTheFirstHandler) {
    Observable<int, int> channel(ObserverType::Default);  // not validated
    Recorder a = Make("a"), b = Make("b");
    a.offset = 1;
    b.offset = 100;
    EXPECT_EQ(channel.Fire(3), 0);
    channel += Func<int, int>(&a, &Recorder::Twice);
    channel += Func<int, int>(&b, &Recorder::Twice);
    EXPECT_EQ(channel.Fire(3), 7);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ObservableTest, TwoParameterChannelNotifiesAndRefusesAChangeWhileFiring) {
    Observable2<int, float> channel(ObserverType::Parameter);
    Recorder a = Make("a"), b = Make("b");
    channel += Action<int, float>(&a, &Recorder::Both);
    channel += Action<int, float>(&b, &Recorder::Both);
    channel.Fire(1, 2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "b:3"}));

    // A handler that unsubscribes while the live set is walked stops the walk with an error
    // instead of walking a changed set.
    struct SelfRemover {
        Observable2<int, float>* channel;
        int calls = 0;
        void Handle(int, float) {
            ++calls;
            *channel -= Action<int, float>(this, &SelfRemover::Handle);
        }
    } remover{&channel};
    channel.Clear();
    channel += Action<int, float>(&remover, &SelfRemover::Handle);
    channel += Action<int, float>(&a, &Recorder::Both);
    calls.clear();
    EXPECT_THROW(channel.Fire(1, 1.f), std::logic_error);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_TRUE(calls.empty());
}
