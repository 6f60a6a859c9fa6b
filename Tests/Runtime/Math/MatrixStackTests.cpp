/*
 * Tests a fixed-size matrix stack whose depth counts the current top, so it starts at 1 and ends
 * at 16. A push writes into the current top entry and then moves up, so the new top shows whatever
 * that next entry already held. A pop moves back down and uncovers the pushed matrix. Pushing when
 * full or popping at depth 1 logs an error and changes nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Math/MatrixStack.h"
#include "Tests/LogCapture.h"

namespace
{
Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// A different x per push makes each stored entry recognizable.
Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, 0.0f, 0.0f));
    return m;
}

bool Same(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}
}

TEST(MatrixStack, StartsAtDepthOneWithTheIdentityOnTop)
{
    const MatrixStack stack;
    EXPECT_EQ(1, stack.GetDepth());
    EXPECT_TRUE(Same(Identity(), stack.GetTop()));
}

TEST(MatrixStack, PopBringsBackThePushesInReverseOrder)
{
    MatrixStack stack;
    LogCapture capture;
    stack.Push(Translation(1.0f));
    stack.Push(Translation(2.0f));
    EXPECT_EQ(3, stack.GetDepth());
    // The entry above the pushed ones has never been written.
    EXPECT_TRUE(Same(Identity(), stack.GetTop()));
    stack.Pop();
    EXPECT_TRUE(Same(Translation(2.0f), stack.GetTop()));
    stack.Pop();
    EXPECT_TRUE(Same(Translation(1.0f), stack.GetTop()));
    EXPECT_EQ(1, stack.GetDepth());
    EXPECT_TRUE(capture.Text().empty());
}

TEST(MatrixStack, FifteenPushesFitAndTheSixteenthIsRefused)
{
    MatrixStack stack;
    LogCapture capture;
    // Push i fills entry i, so entries 0 to 14 are written and entry 15, the new top, is still the
    // identity.
    for (int i = 0; i < 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_EQ(16, stack.GetDepth());
    EXPECT_TRUE(capture.Text().empty());

    // Had this matrix been stored, the top would show 99 instead of the identity.
    stack.Push(Translation(99.0f));
    EXPECT_EQ(1, capture.Count("Matrix stack full depth reached"));
    EXPECT_EQ(std::vector<int>{kLogTypeError}, capture.Levels());
    EXPECT_EQ(16, stack.GetDepth());
    EXPECT_TRUE(Same(Identity(), stack.GetTop()));
    stack.Pop();
    EXPECT_TRUE(Same(Translation(14.0f), stack.GetTop()));
}

TEST(MatrixStack, PopAtTheInitialDepthIsRefusedAndKeepsEntryZero)
{
    MatrixStack stack;
    stack.Push(Translation(5.0f));
    stack.Pop();
    LogCapture capture;
    stack.Pop();
    EXPECT_EQ(1, capture.Count("Matrix stack empty"));
    EXPECT_EQ(std::vector<int>{kLogTypeError}, capture.Levels());
    EXPECT_EQ(1, stack.GetDepth());
    // Entry zero keeps the pushed translation; popping back to depth 1 does not restore the
    // identity.
    EXPECT_TRUE(Same(Translation(5.0f), stack.GetTop()));
}
