/*
 * Checks that trigger numbers and names convert both ways over the whole range, and that anything
 * outside it answers with an empty name or -1.
 */
#include <gtest/gtest.h>

#include "content/Triggers.h"

TEST(TriggerIds, NumbersAndNamesMatchBothWays) {
    for (int id = 0; id < Triggers::TOTAL_TRIGGERS; ++id) {
        std::string_view name = Triggers::GetName(id);
        ASSERT_FALSE(name.empty()) << id;
        EXPECT_EQ(Triggers::GetId(name), id) << name;
    }
    EXPECT_EQ(Triggers::GetName(-1), "");
    EXPECT_EQ(Triggers::GetName(Triggers::TOTAL_TRIGGERS), "");
    EXPECT_EQ(Triggers::GetId("NO_SUCH_TRIGGER"), -1);

    struct Spot { int id; const char* name; };
    const Spot spots[] = {
        {Triggers::TRIGGER_SLASH_LIGHT, "TRIGGER_SLASH_LIGHT"},
        {Triggers::TRIGGER_STEP, "TRIGGER_STEP"},
        {Triggers::RAG_LOCK_START, "RAG_LOCK_START"},
        {Triggers::TRIGGER_GOLD_ARROW, "TRIGGER_GOLD_ARROW"},
        {Triggers::TRIGGER_STUMP_BLOOD, "TRIGGER_STUMP_BLOOD"},
    };
    for (const auto& s : spots)
        EXPECT_EQ(Triggers::GetName(s.id), s.name);
    // Pins a few numbers outright: an id inserted before one of them would shift it, yet the round
    // trip above would still pass.
    EXPECT_EQ(Triggers::TRIGGER_STEP, 14);
    EXPECT_EQ(Triggers::RAG_LOCK_START, 165);
    EXPECT_EQ(Triggers::TRIGGER_STUMP_BLOOD, 244);
    // Short names, as the content sources write them.
    EXPECT_EQ(Triggers::GetId("SLASH_MED"), Triggers::TRIGGER_SLASH_MED);
}
