/*
 * Subscribes recording handlers to event channels, fires the channels and compares what the
 * handlers wrote, in order, with an expected list. Recorder members write through a pointer to the
 * fixture's calls vector and the free functions through the global freeCalls, so a single list
 * shows the sequence even across nested fires. A handler can run a lambda while it is being
 * called, which is how the tests change, refire or destroy a channel in mid-firing. Handlers are
 * bound by address, so a Recorder must stay where it is while subscribed. Refusals are checked
 * through the log captured by the base fixture.
 */
#include <gtest/gtest.h>

#include <memory>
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
    // Not owned: points at the fixture's vector, so several recorders share one list and their
    // relative order can be compared.
    std::vector<std::string>* calls;
    std::string name;
    // Runs after the name is recorded, so a handler's own entry comes before those of a fire it
    // starts. Left empty, it is skipped.
    std::function<void()> during;

    void Notify() {
        calls->push_back(name);
        if (during)
            during();
    }
    void Take(int value) {
        calls->push_back(name + ":" + std::to_string(value));
        if (during)
            during();
    }
    // A second method of the same class, to tell which one a handler called.
    void Shout() { calls->push_back(name + "!"); }
    // Puts '!' where Take puts ':', so "r1!4" and "r1:4" tell the two methods apart.
    void TakeLoudly(int value) { calls->push_back(name + "!" + std::to_string(value)); }
    // Folds both arguments into one number to show that each arrived: Both(1, 2.f) on "a" writes
    // "a:3".
    void Both(int a, float b) { calls->push_back(name + ":" + std::to_string(a + int(b))); }
    // Records first and throws afterwards, so the list still shows that the failing handler was
    // reached.
    void Fail() {
        calls->push_back(name);
        throw std::runtime_error("handler failed");
    }
    float Answer() {
        calls->push_back(name);
        return answer;
    }
    // The offset makes the answer depend on the object as well as the argument: with offset 1,
    // Twice(3) is 7; with offset 100 it would be 106.
    int Twice(int x) { return 2 * x + offset; }
    float answer = 0.f;
    int offset = 0;
};

// Free functions have no object to carry a list, so a test must point this at its vector before
// firing them; they dereference it unchecked.
std::vector<std::string>* freeCalls = nullptr;
void FreeOne() {
    freeCalls->push_back("one");
}
void FreeTwo() {
    freeCalls->push_back("two");
}
void FreeTakeOne(int value) {
    freeCalls->push_back("one" + std::to_string(value));
}
void FreeTakeTwo(int value) {
    freeCalls->push_back("two" + std::to_string(value));
}

class ObservableTest : public KitTest::KitTest {
protected:
    // The third initializer leaves the lambda empty. The result is returned by value, so take its
    // address for a subscription only once it is stored in its final place.
    Recorder Make(std::string name) { return Recorder{&calls, std::move(name), {}}; }
    std::vector<std::string> calls;
};

const std::string kRefusal =
    "<color=red>ERROR: </color> Registering/Un-Registering Invalid Observer of type '{0}', type "
    "must be '{1}'";

// Fills a copy of the template: {0} is the kind of handler offered, {1} the channel's own type.
// Each placeholder is three characters long, hence the 3. Refusal("Callback", "Parameter") ends in
// "of type 'Callback', type must be 'Parameter'".
std::string Refusal(const std::string& requested, const std::string& own) {
    std::string text = kRefusal;
    text.replace(text.find("{0}"), 3, requested);
    text.replace(text.find("{1}"), 3, own);
    return text;
}

}  // namespace

// Two actions count as the same subscription when they name the same object and method, even if
// they were built separately. That is also what lets a caller unsubscribe without keeping the
// action it subscribed with.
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
    // Still the one call from the first fire: a single removal was enough although the handler had
    // been added twice.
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
    // H1 runs first, so both changes happen before H2's turn. H2 must still be called in this
    // firing and H4 must not.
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

TEST_F(ObservableTest, AHandlerThatUnsubscribesItselfFinishesTheFiringAndIsGoneAfter) {
    Observable<> channel(ObserverType::Default);
    Recorder h1 = Make("H1"), h2 = Make("H2");
    channel += Action<>(&h1, &Recorder::Notify);
    channel += Action<>(&h2, &Recorder::Notify);
    h1.during = [&] { channel -= Action<>(&h1, &Recorder::Notify); };
    h2.during = [&] { channel -= Action<>(&h2, &Recorder::Notify); };  // empties the set
    channel.Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H2"}));
    // The handlers removed themselves during the firing, yet both were called, and the count
    // already shows the empty set.
    EXPECT_EQ(channel.ActionCount(), 0u);
    channel.Fire();
    EXPECT_EQ(calls.size(), 2u);
    // The order starts afresh once emptied.
    channel += Action<>(&h2, &Recorder::Notify);
    // H2 is added before H1 on purpose. Were the freed places still reused last freed first, H2
    // would get its old second place and H1 the first, giving H1, H2; an emptied set gives H2, H1
    // instead.
    channel += Action<>(&h1, &Recorder::Notify);
    h1.during = h2.during = nullptr;
    channel.Fire();
    // The list was not cleared, so the first two entries belong to the first firing and the last
    // two to the new order.
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H2", "H2", "H1"}));
}

// A handler changes the channel and fires it again: the nested fire sees the change at once, the
// outer one goes on with the handlers it began with.
TEST_F(ObservableTest, ANestedFireSeesTheChangesMadeBeforeIt) {
    struct Case {
        const char* name;
        bool add;  // H1 adds H4, else it removes H2
        // For "add", the outer H1 is followed by the whole nested fire H1, H2, H3, H4, and then by
        // the outer fire's remaining H2, H3. For "remove", the nested fire is H1, H3, while the
        // outer one still calls H2.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"add", true, {"H1", "H1", "H2", "H3", "H4", "H2", "H3"}},
        {"remove", false, {"H1", "H1", "H3", "H2", "H3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Observable<> channel(ObserverType::Default);
        Recorder h1 = Make("H1"), h2 = Make("H2"), h3 = Make("H3"), h4 = Make("H4");
        channel += Action<>(&h1, &Recorder::Notify);
        channel += Action<>(&h2, &Recorder::Notify);
        channel += Action<>(&h3, &Recorder::Notify);
        int depth = 0;
        h1.during = [&] {
            // The nested fire calls H1 again; returning here keeps that second call from changing
            // the channel and firing without end.
            if (depth++ > 0)
                return;
            if (c.add)
                channel += Action<>(&h4, &Recorder::Notify);
            else
                channel -= Action<>(&h2, &Recorder::Notify);
            channel.Fire();
        };
        channel.Fire();
        EXPECT_EQ(calls, c.expected);
    }
}

// Nested fires without changes share the outer fire's handlers; a change inside the innermost
// one is seen by the next fire only, at every depth.
TEST_F(ObservableTest, ChangesDuringNestedFiresLeaveEveryFiringItsOwnHandlers) {
    Observable<> channel(ObserverType::Default);
    Recorder h1 = Make("H1"), h2 = Make("H2"), h3 = Make("H3");
    channel += Action<>(&h1, &Recorder::Notify);
    channel += Action<>(&h2, &Recorder::Notify);
    int depth = 0;
    h1.during = [&] {
        // The first and second calls of H1 fire again, and the third makes the change. At that
        // point three firings are in progress and none has reached H2.
        if (++depth < 3) {
            channel.Fire();
        } else {
            channel -= Action<>(&h2, &Recorder::Notify);
            channel += Action<>(&h3, &Recorder::Notify);
        }
    };
    channel.Fire();
    // Three fires deep, each still calls H2 after its H1.
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H1", "H1", "H2", "H2", "H2"}));
    calls.clear();
    h1.during = nullptr;
    channel.Fire();
    // The change made at the innermost level shows once the three firings are over: H2 is gone and
    // H3 is called.
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H3"}));
}

TEST_F(ObservableTest, ParameterFireKeepsItsHandlersWhileTheyChangeTheChannel) {
    Observable<int> channel(ObserverType::Parameter);
    std::vector<Recorder> recorders;
    for (int i = 0; i < 40; ++i)  // more than any inline room a firing might keep
        recorders.push_back(Make("r" + std::to_string(i)));
    // Subscribing waits until the vector is full, because push_back may move the elements and
    // leave earlier bindings pointing at their old addresses.
    for (Recorder& r : recorders)
        channel += Action<int>(&r, &Recorder::Take);
    Recorder late = Make("late");
    // Removes the 20 odd recorders, r1 to r39, and adds one, all while r0 is being called and 39
    // handlers are still to come.
    recorders[0].during = [&] {
        for (std::size_t i = 1; i < recorders.size(); i += 2)
            channel -= Action<int>(&recorders[i], &Recorder::Take);
        channel += Action<int>(&late, &Recorder::Take);
    };
    channel.Fire(1);
    EXPECT_EQ(calls.size(), 40u);
    // r39 had been unsubscribed by then and is still called last; the late recorder does not
    // appear in this firing.
    EXPECT_EQ(calls.back(), "r39:1");
    calls.clear();
    recorders[0].during = nullptr;
    channel.Fire(2);
    // The late one took the slot freed last (r39's); the even ones stay in order.
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls[0], "r0:2");
    // With the odd ones gone, entry i is r(2*i) up to index 19, which is r38. Twenty even
    // recorders and the late one make 21.
    EXPECT_EQ(calls[1], "r2:2");
    EXPECT_EQ(calls[19], "r38:2");
    EXPECT_EQ(calls[20], "late:2");
}

TEST_F(ObservableTest, AFailureInsideANestedFireReachesTheOuterCaller) {
    Observable<> channel(ObserverType::Default);
    Recorder h1 = Make("H1"), h2 = Make("H2"), h3 = Make("H3");
    channel += Action<>(&h1, &Recorder::Notify);
    channel += Action<>(&h2, &Recorder::Fail);
    // Stays true after the failure, so H1 does not start another nested fire when the channel is
    // fired again below.
    bool nested = false;
    h1.during = [&] {
        if (nested)
            return;
        nested = true;
        channel += Action<>(&h3, &Recorder::Notify);
        channel.Fire();
    };
    // H2 throws in the nested fire. The exception passes through the outer H1's lambda and out of
    // the outer fire, so neither firing gets to a later handler.
    EXPECT_THROW(channel.Fire(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H1", "H2"}));
    // The channel keeps working with the subscriptions it had.
    calls.clear();
    channel -= Action<>(&h2, &Recorder::Fail);
    channel.Fire();
    // H3 was added before the failure and remains subscribed, although no firing had reached it
    // until now.
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H3"}));
    EXPECT_EQ(channel.ActionCount(), 2u);
}

TEST_F(ObservableTest, AFailingHandlerEndsTheFiringAndKeepsTheSubscriptions) {
    Observable<> channel(ObserverType::Default);
    Recorder h1 = Make("H1"), h2 = Make("H2"), h3 = Make("H3");
    channel += Action<>(&h1, &Recorder::Notify);
    channel += Action<>(&h2, &Recorder::Fail);
    channel += Action<>(&h3, &Recorder::Notify);
    EXPECT_THROW(channel.Fire(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"H1", "H2"}));
    // The failing handler counts too: an exception does not unsubscribe the one that threw it.
    EXPECT_EQ(channel.ActionCount(), 3u);
}

TEST_F(ObservableTest, WrongKindsAreRefusedWithTheWarning) {
    Recorder r = Make("r");
    Observable<float> parameterChannel(ObserverType::Parameter);
    // A function that returns a value is of the Callback kind, which a Parameter channel refuses,
    // so nothing is stored and the asking fire below answers 0.
    parameterChannel += Func<float>(&r, &Recorder::Answer);
    EXPECT_EQ(parameterChannel.FunctionCount(), 0u);
    EXPECT_EQ(parameterChannel.Fire(), 0.f);

    Observable<int> callbackChannel(ObserverType::Callback);
    callbackChannel += Action<int>(&r, &Recorder::Take);
    callbackChannel -= Action<int>(&r, &Recorder::Take);  // a refused removal warns too
    callbackChannel.Fire(5);
    EXPECT_TRUE(calls.empty());

    // A handler's kind has to match the channel's type exactly; the combined type does not accept
    // a Parameter handler either.
    Observable<int> neither(ObserverType::CallbackAndParameter);
    neither += Action<int>(&r, &Recorder::Take);
    EXPECT_EQ(neither.ActionCount(), 0u);

    // The four warnings stand in the order of the refused calls. The second and third are equal
    // because the refused += and the refused -= on the callback channel give the same text.
    EXPECT_EQ(log.At(LogLevel::Warning),
              (std::vector<std::string>{
                  Refusal("Callback", "Parameter"), Refusal("Parameter", "Callback"),
                  Refusal("Parameter", "Callback"), Refusal("Parameter", "CallbackAndParameter")}));
}

// Without type arguments the channel makes no check of the kind: a Callback channel takes an
// Action here and logs nothing.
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
    // B's absence is the point: its answer is not merely ignored, the function is never called.
    // Once A is removed, B becomes the first and answers 2.5.
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    channel -= Func<float>(&a, &Recorder::Answer);
    EXPECT_EQ(channel.Fire(), 2.5f);
    channel -= Func<float>(&b, &Recorder::Answer);
    EXPECT_EQ(channel.Fire(), 0.f);
}

// With nobody to ask, the answer is a default value of the result type, shown here for a bool and
// two structs, so callers get a value instead of an error.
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
    // No function is subscribed yet, so the argument goes unused and the default int comes back.
    EXPECT_EQ(channel.Fire(3), 0);
    channel += Func<int, int>(&a, &Recorder::Twice);
    channel += Func<int, int>(&b, &Recorder::Twice);
    // a answers 2 * 3 + 1 = 7; an answer from b would have been 106.
    EXPECT_EQ(channel.Fire(3), 7);
    EXPECT_TRUE(log.Lines.empty());
}

// Unlike the channels above, this one does not go on with the handlers it began with when a
// handler changes it: the firing ends in a logic_error, so its handlers must not subscribe or
// unsubscribe while being called.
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
        // A counter of its own, separate from the fixture's list of the same name.
        int calls = 0;
        void Handle(int, float) {
            // Counts before unsubscribing, so the call is recorded even if the removal does not
            // return normally.
            ++calls;
            *channel -= Action<int, float>(this, &SelfRemover::Handle);
        }
    } remover{&channel};
    channel.Clear();
    channel += Action<int, float>(&remover, &SelfRemover::Handle);
    // Subscribed after the remover, so an empty list at the end proves that the walk stopped
    // before its second handler.
    channel += Action<int, float>(&a, &Recorder::Both);
    calls.clear();
    EXPECT_THROW(channel.Fire(1, 1.f), std::logic_error);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_TRUE(calls.empty());
}

// Neighbours bound to the same method are called as one run; whatever mixes of bindings a channel
// holds, each handler is called once, in order, with its own object and method.
TEST_F(ObservableTest, AFireCallsEveryHandlerInOrderWhateverTheMixOfBindings) {
    // Per handler: 'B' bound at compile time, 'P' from a member pointer (both to the plain
    // method), 'b' / 'p' the same to the loud one, '1' / '2' free functions bound at compile time,
    // 'f' a free function from a pointer.
    struct Case {
        const char* name;
        // One letter per handler, in subscription order. Position i uses recorder i, so in "1B2P"
        // the members are r1 and r3. A free function occurs at most once in a string, since
        // duplicates would collapse into one subscription.
        std::string handlers;
        std::vector<std::string> calls;  // of the parameterless channel
    };
    const std::vector<Case> cases = {
        {"one run", "BBB", {"r0", "r1", "r2"}},
        {"a run broken by the other method", "BbB", {"r0", "r1!", "r2"}},
        {"bound and pointer handlers in turn", "BPBP", {"r0", "r1", "r2", "r3"}},
        {"pointers to two methods of one class", "PpPp", {"r0", "r1!", "r2", "r3!"}},
        {"free functions among members", "1B2P", {"one", "r1", "two", "r3"}},
        {"free functions from pointers and bound", "f2B", {"one", "two", "r2"}},
        {"a run at the end", "pBBB", {"r0!", "r1", "r2", "r3"}},
    };
    // The free functions and the recorders now write to the same list, which is what makes their
    // mixed order visible.
    freeCalls = &calls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled completely before an address is taken, and declared before the channels so that
        // it outlives them.
        std::vector<Recorder> recorders;
        for (std::size_t i = 0; i < c.handlers.size(); ++i)
            recorders.push_back(Make("r" + std::to_string(i)));
        Observable<> plain(ObserverType::Default);
        Observable<int> withValue(ObserverType::Parameter);
        // Both channels get the same mix of bindings, so one table of cases covers handlers with
        // and without a value.
        for (std::size_t i = 0; i < c.handlers.size(); ++i) {
            Recorder* r = &recorders[i];
            switch (c.handlers[i]) {
                case 'B':
                    plain += Action<>::Bind<&Recorder::Notify>(r);
                    withValue += Action<int>::Bind<&Recorder::Take>(r);
                    break;
                case 'P':
                    plain += Action<>(r, &Recorder::Notify);
                    withValue += Action<int>(r, &Recorder::Take);
                    break;
                case 'b':
                    plain += Action<>::Bind<&Recorder::Shout>(r);
                    withValue += Action<int>::Bind<&Recorder::TakeLoudly>(r);
                    break;
                case 'p':
                    plain += Action<>(r, &Recorder::Shout);
                    withValue += Action<int>(r, &Recorder::TakeLoudly);
                    break;
                case '1':
                    plain += Action<>::Bind<&FreeOne>();
                    withValue += Action<int>::Bind<&FreeTakeOne>();
                    break;
                case '2':
                    plain += Action<>::Bind<&FreeTwo>();
                    withValue += Action<int>::Bind<&FreeTakeTwo>();
                    break;
                case 'f':
                    plain += Action<>(&FreeOne);
                    withValue += Action<int>(&FreeTakeOne);
                    break;
            }
        }
        calls.clear();
        plain.Fire();
        EXPECT_EQ(calls, c.calls);
        // The one-parameter channel calls the same handlers, each with the value: "r0:4" from
        // Take, "r1!4" from TakeLoudly, "one4" from a free function.
        std::vector<std::string> withValueCalls;
        for (const std::string& call : c.calls) {
            // Only recorder names begin with 'r', and only the loud method ends in '!'. Plain
            // calls get ":4", the other two kinds just "4".
            const bool plainMethod = call[0] == 'r' && call.back() != '!';
            withValueCalls.push_back(call + (plainMethod ? ":4" : "4"));
        }
        calls.clear();
        withValue.Fire(4);
        EXPECT_EQ(calls, withValueCalls);
    }
    // The vector belongs to this test's fixture, so the global must not keep pointing at it
    // afterwards.
    freeCalls = nullptr;
}

// A handler may end the channel it is called from (its owner is destroyed): the firings in
// progress still call the handlers they began with, and nothing is left behind.
TEST_F(ObservableTest, AChannelDestroyedWhileItFiresFinishesItsFirings) {
    struct Case {
        const char* name;
        bool removeFirst;  // H1 removes H2 before anything else
        bool nested;       // H1 fires the channel again and the inner H1 destroys it
        // In the last case the outer H1 removes H2 and fires again. The nested fire calls H1,
        // which destroys the channel, and then H3; the outer one goes on with H2 and H3 from its
        // own start.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"destroyed by the first handler", false, false, {"H1", "H2", "H3"}},
        {"destroyed after a change", true, false, {"H1", "H2", "H3"}},
        {"destroyed inside a nested fire", false, true, {"H1", "H1", "H2", "H3", "H2", "H3"}},
        {"destroyed inside a nested fire after a change",
         true,
         true,
         {"H1", "H1", "H3", "H2", "H3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Held by pointer so that a handler can end the channel's life in the middle of a firing.
        auto channel = std::make_unique<Observable<>>(ObserverType::Default);
        Recorder h1 = Make("H1"), h2 = Make("H2"), h3 = Make("H3");
        *channel += Action<>::Bind<&Recorder::Notify>(&h1);
        *channel += Action<>::Bind<&Recorder::Notify>(&h2);
        *channel += Action<>(&h3, &Recorder::Notify);
        int depth = 0;
        h1.during = [&] {
            if (depth++ == 0) {
                // H2 was bound at compile time and is removed through a member pointer. The two
                // forms must compare equal, or the nested fire of the last case would still call
                // H2.
                if (c.removeFirst)
                    *channel -= Action<>(&h2, &Recorder::Notify);
                if (c.nested) {
                    // When this returns, the inner H1 has already destroyed the channel, so
                    // nothing here may touch it again.
                    channel->Fire();
                    return;
                }
            }
            channel.reset();
        };
        // Points at a destroyed object once the fire returns; after that only the emptied owner
        // and the recorded calls are checked.
        Observable<>* raw = channel.get();
        raw->Fire();
        EXPECT_FALSE(channel);
        EXPECT_EQ(calls, c.expected);
    }
}
