/*
 * Checks that the view, world and projection accessors hand out three distinct stacks, each one
 * starting at depth 1 with the identity on top.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/DrawingMatrixStacks.h"

TEST(DrawingMatrixStacks, ThreeSeparateStacksExistFromTheStart)
{
    MatrixStack* const stacks[] = {&GetViewMatrixStack(), &GetWorldMatrixStack(), &GetProjectionMatrixStack()};
    EXPECT_NE(stacks[0], stacks[1]);
    EXPECT_NE(stacks[1], stacks[2]);
    EXPECT_NE(stacks[0], stacks[2]);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (MatrixStack* stack : stacks)
    {
        EXPECT_EQ(1, stack->GetDepth());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(identity[i], stack->GetTop()[i]);
    }

    // Pushing on one leaves the others alone.
    GetWorldMatrixStack().Push(identity);
    EXPECT_EQ(1, GetViewMatrixStack().GetDepth());
    EXPECT_EQ(2, GetWorldMatrixStack().GetDepth());
    EXPECT_EQ(1, GetProjectionMatrixStack().GetDepth());
    // The accessors return long-lived shared stacks, so the pushed entry is popped again;
    // otherwise a later user of the world stack would start at depth 2.
    GetWorldMatrixStack().Pop();
}
