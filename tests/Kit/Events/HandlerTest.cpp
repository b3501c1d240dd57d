/*
 * Checks how Handler values compare, hash and call, and then the order and membership kept by
 * HandlerSet. A handler is a small value naming a function and, for methods, an object; two built
 * separately for the same binding are equal. That equality lets the set turn away duplicates and
 * find the handler to remove. The order tests replay short scripts of additions and removals and
 * compare what ForEach visits with a list of numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "Kit/Events/Handler.h"
#include "Kit/Events/HandlerSet.h"

using namespace ZarnKit::Events;

namespace {

struct Base {
    virtual ~Base() = default;
    int calls = 0;
    void Tick() { ++calls; }
    // Adds 10 here and 100 in the override, while Tick adds 1, so a total shows which methods ran
    // and in which version.
    virtual void Spin() { calls += 10; }
    int Calls() const { return calls; }
};
struct Other {
    virtual ~Other() = default;
    int padding = 0;
};
// Base sits at a non-zero offset inside Derived.
struct Derived : Other, Base {
    void Spin() override { calls += 100; }
};

int freeCalls = 0;
void FreeTick() {
    ++freeCalls;
}
// Adds 2 where FreeTick adds 1, so freeCalls tells the two apart.
void FreeTock() {
    freeCalls += 2;
}

}  // namespace

TEST(HandlerTest, HandlersBuiltAnewForTheSameBindingAreEqualAndHashAlike) {
    Base a, b;
    Derived d;
    struct Case {
        const char* name;
        Action<> first;
        Action<> second;
        bool equal;
    };
    // In the rows with a derived pointer, converting Derived* to Base* moves the address. The
    // handlers match only if the target is held as the converted Base address, whichever pointer
    // it was built from.
    const std::vector<Case> cases = {
        {"same object and method", Action<>(&a, &Base::Tick), Action<>(&a, &Base::Tick), true},
        {"other object", Action<>(&a, &Base::Tick), Action<>(&b, &Base::Tick), false},
        {"other method", Action<>(&a, &Base::Tick), Action<>(&a, &Base::Spin), false},
        {"virtual method", Action<>(&a, &Base::Spin), Action<>(&a, &Base::Spin), true},
        {"derived pointer and base pointer", Action<>(&d, &Base::Tick),
         Action<>(static_cast<Base*>(&d), &Base::Tick), true},
        {"same free function", Action<>(&FreeTick), Action<>(&FreeTick), true},
        {"other free function", Action<>(&FreeTick), Action<>(&FreeTock), false},
        {"empty handlers", Action<>(), Action<>(), true},
        {"bound at compile time and from a pointer", Action<>::Bind<&Base::Tick>(&a),
         Action<>(&a, &Base::Tick), true},
        {"bound at compile time, other method", Action<>::Bind<&Base::Tick>(&a),
         Action<>::Bind<&Base::Spin>(&a), false},
        {"bound at compile time, other object", Action<>::Bind<&Base::Tick>(&a),
         Action<>::Bind<&Base::Tick>(&b), false},
        {"bound at compile time, virtual method", Action<>::Bind<&Base::Spin>(&a),
         Action<>(&a, &Base::Spin), true},
        {"bound at compile time through a derived pointer", Action<>::Bind<&Base::Tick>(&d),
         Action<>(static_cast<Base*>(&d), &Base::Tick), true},
        {"free function bound at compile time and from a pointer", Action<>::Bind<&FreeTick>(),
         Action<>(&FreeTick), true},
        {"free function bound at compile time, other function", Action<>::Bind<&FreeTick>(),
         Action<>::Bind<&FreeTock>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.first == c.second, c.equal);
        // Hashes are compared for equal pairs only, because unequal handlers may share a hash
        // without breaking a hash set.
        if (c.equal) {
            EXPECT_EQ(std::hash<Action<>>{}(c.first), std::hash<Action<>>{}(c.second));
        }
    }
    std::unordered_set<Action<>> set{Action<>(&a, &Base::Tick)};
    // The lookup uses a newly built handler, so it succeeds only if hash and equality agree.
    EXPECT_TRUE(set.contains(Action<>(&a, &Base::Tick)));
}

TEST(HandlerTest, CallsTheBoundMethodOnTheBoundObject) {
    Derived d;
    Action<>(&d, &Base::Tick)();
    Action<>(&d, &Base::Spin)();  // virtual: the override runs
    // One Tick and one overridden Spin make 1 + 100; the Spin of Base would have given 11.
    EXPECT_EQ(d.calls, 101);
    Handler h(&d, &Base::Tick);  // deduced as Action<>
    h();
    EXPECT_EQ(d.calls, 102);
    freeCalls = 0;
    const Action<> free(&FreeTick);
    free();
    EXPECT_EQ(freeCalls, 1);
    // The same through handlers whose method is fixed at compile time.
    Action<>::Bind<&Base::Tick> (&d)();
    Action<>::Bind<&Base::Spin> (&d)();
    // The total was 102, and another Tick and overridden Spin add 101.
    EXPECT_EQ(d.calls, 203);
    Action<>::Bind<&FreeTock>()();
    EXPECT_EQ(freeCalls, 3);
    const Base& constBase = d;
    EXPECT_EQ((Func<int>::Bind<&Base::Calls>(&constBase)()), 203);
}

namespace {

// A set of free-function handlers named by number, so that the order reads as numbers.
template <int N>
void Named() {}

// The position in this list is the handler's number in the scripts and expected orders below.
std::vector<Action<>> Handlers() {
    return {Action<>(&Named<0>), Action<>(&Named<1>), Action<>(&Named<2>),
            Action<>(&Named<3>), Action<>(&Named<4>), Action<>(&Named<5>)};
}

// Translates the order in which ForEach visits the handlers into their numbers, by looking each
// one up in a list built afresh.
std::vector<int> Order(const HandlerSet<Action<>>& set) {
    const std::vector<Action<>> all = Handlers();
    std::vector<int> order;
    set.ForEach([&](const Action<>& h) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == h)
                order.push_back(static_cast<int>(i));
    });
    return order;
}

}  // namespace

TEST(HandlerSetTest, OrderReusesTheMostRecentlyFreedSlotAndStartsAfreshWhenEmptied) {
    const std::vector<Action<>> h = Handlers();
    struct Step {
        char op;  // '+' add, '-' remove
        int handler;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> order;
    };
    // In the third case, removing 2 and then 4 frees the second and fourth places; 5 takes the
    // fourth, freed last, and 0 takes the second, giving 1, 0, 3, 5. In the case that empties the
    // set, the freed places must be forgotten: reusing them last freed first would put 5 before 4.
    const std::vector<Case> cases = {
        {"insertion order", {{'+', 1}, {'+', 2}, {'+', 3}}, {1, 2, 3}},
        {"a new handler takes the removed one's place",
         {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 2}, {'+', 4}},
         {1, 4, 3}},
        {"freed places are reused last freed first",
         {{'+', 1}, {'+', 2}, {'+', 3}, {'+', 4}, {'-', 2}, {'-', 4}, {'+', 5}, {'+', 0}},
         {1, 0, 3, 5}},
        {"after reuse, new handlers go at the end",
         {{'+', 1}, {'+', 2}, {'-', 1}, {'+', 3}, {'+', 4}},
         {3, 2, 4}},
        {"a re-added handler is placed like a new one",
         {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 1}, {'+', 1}},
         {1, 2, 3}},
        {"emptying the set starts the order afresh",
         {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 1}, {'-', 2}, {'-', 3}, {'+', 4}, {'+', 5}},
         {4, 5}},
        {"duplicates and absent removals change nothing",
         {{'+', 1}, {'+', 2}, {'+', 1}, {'-', 5}, {'+', 3}},
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandlerSet<Action<>> set;
        for (const Step& s : c.steps) {
            if (s.op == '+')
                set.Add(h[static_cast<std::size_t>(s.handler)]);
            else
                set.Remove(h[static_cast<std::size_t>(s.handler)]);
        }
        EXPECT_EQ(Order(set), c.order);
        EXPECT_EQ(set.Count(), c.order.size());
    }
}

TEST(HandlerSetTest, KeepsOrderAndMembershipWhileGrowing) {
    // Sized once and not resized, since the handlers point at its elements.
    std::vector<Base> objects(200);
    HandlerSet<Action<>> set;
    for (Base& o : objects)
        EXPECT_TRUE(set.Add(Action<>(&o, &Base::Tick)));
    // Removes every second object, leaving gaps all through the set that iteration has to skip
    // without disturbing the order of the rest.
    for (std::size_t i = 0; i < objects.size(); i += 2)
        EXPECT_TRUE(set.Remove(Action<>(&objects[i], &Base::Tick)));
    EXPECT_EQ(set.Count(), 100u);
    std::vector<const Base*> seen;
    // Each handler was bound through a plain Base pointer, so its target can be cast straight back
    // to Base.
    set.ForEach([&](const Action<>& a) { seen.push_back(static_cast<const Base*>(a.Target())); });
    ASSERT_EQ(seen.size(), 100u);
    // The odd objects remain in insertion order: position 0 holds object 1 and position 99 holds
    // object 199.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], &objects[2 * i + 1]);
    // Looks up all 200, so the removed even ones must be reported absent as well as the odd ones
    // present.
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(set.Contains(Action<>(&objects[i], &Base::Tick)), i % 2 == 1);
}
