/*
 * Checks InputEvent's defaults and who owns its command name. A new event has type kIgnore, zero
 * button and key code, and no name. Copying or assigning gives the target its own copy of the name
 * text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Input/InputEvent.h"

TEST(InputEvent, FreshEventIsIgnoredAndEmpty)
{
    InputEvent event;
    EXPECT_EQ(event.type, InputEvent::kIgnore);
    EXPECT_EQ(event.button, 0);
    EXPECT_EQ(event.keyCode, 0);
    EXPECT_EQ(event.commandName, nullptr);
}

TEST(InputEvent, CopiesOwnTheirCommandName)
{
    InputEvent original;
    original.type = InputEvent::kKeyDown;
    original.keyCode = 9;
    original.modifiers = InputEvent::kShift;
    original.SetCommandName("Copy");

    InputEvent copy(original);
    EXPECT_EQ(copy.type, InputEvent::kKeyDown);
    EXPECT_EQ(copy.keyCode, 9);
    EXPECT_EQ(copy.modifiers, InputEvent::kShift);
    ASSERT_NE(copy.commandName, nullptr);
    // A different pointer holding the same text shows the copy constructor duplicated the string
    // instead of sharing it.
    EXPECT_NE(copy.commandName, original.commandName);
    EXPECT_STREQ(copy.commandName, "Copy");

    InputEvent assigned;
    assigned.SetCommandName("Paste");
    assigned = original;
    EXPECT_STREQ(assigned.commandName, "Copy");
    const InputEvent& itself = assigned;
    // Self-assignment through a const reference must leave the name intact rather than freeing it
    // before the copy.
    assigned = itself;
    EXPECT_STREQ(assigned.commandName, "Copy");

    InputEvent cleared;
    cleared = InputEvent();
    EXPECT_EQ(cleared.commandName, nullptr);
    // Passing the event its own name pointer must still end with the same text.
    original.SetCommandName(original.commandName);
    EXPECT_STREQ(original.commandName, "Copy");
}
