#include <gtest/gtest.h>

#include "Runtime/Input/CursorManager.h"

TEST(CursorManager, RequestsAreKeptUntilCleanup)
{
    CursorManager& manager = GetCursorManager();
    EXPECT_EQ(&GetCursorManager(), &manager);
    manager.SetCursor(PPtr<Texture2D>(42), 3.0f, 4.0f);
    manager.SetDefaultCursor(PPtr<Texture2D>(), 1.0f, 2.0f);
    EXPECT_EQ(GetCursorManager().GetCursor().texture.GetInstanceID(), 42);
    EXPECT_EQ(GetCursorManager().GetCursor().hotspot.y, 4.0f);
    EXPECT_EQ(GetCursorManager().GetDefaultCursor().texture.GetInstanceID(), 0);
    EXPECT_EQ(GetCursorManager().GetDefaultCursor().hotspot.x, 1.0f);

    CleanupCursorManager();
    EXPECT_EQ(GetCursorManager().GetCursor().texture.GetInstanceID(), 0);
    CleanupCursorManager();
}
