/*
 * Checks the initial values of an input event and that each copy holds its own command name
 * string, through copy construction, assignment, self-assignment and assignment from an empty
 * event.
 */
#include <gtest/gtest.h>

#include "Runtime/Scene/InputEvent.h"

TEST(InputEvent, NewEventsAreIgnoredAndEmpty)
{
    const InputEvent event;
    EXPECT_EQ(event.type, 11);
    EXPECT_EQ(event.mousePosition.x, 0.0f);
    EXPECT_EQ(event.delta.y, 0.0f);
    EXPECT_EQ(event.button, 0);
    EXPECT_EQ(event.clickCount, 0);
    EXPECT_EQ(event.keyCode, 0);
    EXPECT_EQ(event.commandName, nullptr);
}

TEST(InputEvent, CopiesOwnTheirCommandName)
{
    InputEvent event;
    event.type = 0;
    event.mousePosition = Vector2f(3, 4);
    event.character = 'x';
    event.SetCommandName("Copy");

    InputEvent copy(event);
    EXPECT_EQ(copy.type, 0);
    EXPECT_EQ(copy.mousePosition.y, 4.0f);
    EXPECT_EQ(copy.character, 'x');
    ASSERT_NE(copy.commandName, nullptr);
    EXPECT_NE(copy.commandName, event.commandName);
    EXPECT_STREQ(copy.commandName, "Copy");

    InputEvent assigned;
    // The target already holds a name, so the assignment has to replace an old string.
    assigned.SetCommandName("Paste");
    assigned = event;
    EXPECT_STREQ(assigned.commandName, "Copy");
    EXPECT_NE(assigned.commandName, event.commandName);
    // Self-assignment must not release the string before it has been copied.
    assigned = assigned;
    EXPECT_STREQ(assigned.commandName, "Copy");

    // A null name in the source must clear the old one.
    assigned = InputEvent();
    EXPECT_EQ(assigned.commandName, nullptr);
    EXPECT_EQ(assigned.type, 11);
}
