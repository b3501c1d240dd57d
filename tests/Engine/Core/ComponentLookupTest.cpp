// GetComponent and its kin find components by class through a per-class answer kept after the
// first question: these cases mix derived classes, a class with a second base that is not a
// component (its pointer differs from the component's), and an interface beside the component
// base, on objects holding them in different orders, each asked twice.
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

class Base : public Component {};
class Derived : public Base {};
class MostDerived : public Derived {};
class Unrelated : public Component {};

class Tagged {
public:
    virtual ~Tagged() = default;
    virtual std::string Tag() const = 0;
};
// The interface first, so that a Tagged* and the Component* of one object are different addresses.
class TaggedWidget : public Tagged, public Base {
public:
    std::string Tag() const override { return "widget"; }
};

class ComponentLookupTest : public EngineTest::WorldTest {};

TEST_F(ComponentLookupTest, EveryClassQuestionIsAnsweredAsTheCastWouldAnswerIt) {
    GameObject* a = GameObject::Create("a");
    auto* unrelated = a->AddComponent<Unrelated>();
    auto* derived = a->AddComponent<Derived>();
    auto* base = a->AddComponent<Base>();
    GameObject* b = GameObject::Create("b");
    auto* plain = b->AddComponent<Base>();
    auto* widget = b->AddComponent<TaggedWidget>();
    auto* most = b->AddComponent<MostDerived>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first questions" : "kept answers");
        EXPECT_EQ(a->GetComponent<Base>(), derived);
        EXPECT_EQ(a->GetComponent<Derived>(), derived);
        EXPECT_EQ(a->GetComponent<MostDerived>(), nullptr);
        EXPECT_EQ(a->GetComponent<Unrelated>(), unrelated);
        EXPECT_EQ(a->GetComponent<Component>(), unrelated);
        EXPECT_EQ(a->GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(a->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
        EXPECT_EQ(b->GetComponent<Base>(), plain);
        EXPECT_EQ(b->GetComponent<Derived>(), most);
        EXPECT_EQ(b->GetComponent<TaggedWidget>(), widget);
        ASSERT_EQ(b->GetComponent<Tagged>(), static_cast<Tagged*>(widget));
        EXPECT_EQ(b->GetComponent<Tagged>()->Tag(), "widget");
        EXPECT_EQ(b->GetComponents<Base>(), (std::vector<Base*>{plain, widget, most}));
        EXPECT_EQ(b->GetComponent<Unrelated>(), nullptr);
    }
    // A destroyed component is no longer found; the next one of its class is.
    Destroy(derived);
    Destroy(plain);
    world.Step();
    EXPECT_EQ(a->GetComponent<Base>(), base);
    EXPECT_EQ(a->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(b->GetComponent<Base>(), static_cast<Base*>(widget));
}

}  // namespace
