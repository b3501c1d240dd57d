/*
 * Checks the table that maps layer names to numbers and back, including unknown names, numbers out
 * of range and duplicates.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/Layers.h"

using namespace Engine;

namespace {

class PhysicsLayers : public ::testing::Test {
protected:
    // Layer names are shared by the whole process, so a name set in one test would otherwise reach
    // the next.
    ~PhysicsLayers() override { Layers::Reset(); }
};

TEST_F(PhysicsLayers, NamesMapToLayerNumbersAndBack) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Collectable"), 8);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(8), "Collectable");
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");

    EXPECT_TRUE(Layers::SetLayerName(9, "Boss"));
    EXPECT_FALSE(Layers::SetLayerName(10, "Boss"));  // names are unique
    EXPECT_FALSE(Layers::SetLayerName(-1, "Under"));
    EXPECT_EQ(Layers::NameToLayer("Boss"), 9);
    // Unknown names add no bit, so only bits 0 and 9 are set.
    EXPECT_EQ(Layers::GetMask({"Default", "Boss", "Nope"}), (1u << 0) | (1u << 9));

    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Boss"), -1);
}

}  // namespace
