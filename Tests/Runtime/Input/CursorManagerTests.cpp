/*
 * Checks the cursor requests held by the one shared CursorManager: the current cursor, the default
 * cursor, the mode and an entry per texture. Because that state is global, each test ends with
 * CleanupCursorManager so that the next one starts with no entries.
 */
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
    // After a cleanup the getter still hands out a usable manager, now without the earlier
    // request. The second cleanup removes what this call set up again.
    EXPECT_EQ(GetCursorManager().GetCursor().texture.GetInstanceID(), 0);
    CleanupCursorManager();
}

TEST(CursorManager, EachTextureKeepsOneEntryReusedWhileItsHotspotMatches)
{
    CursorManager& manager = GetCursorManager();
    manager.SetCursor(PPtr<Texture2D>(7), 1.0f, 2.0f, kCursorModeForceSoftware);
    EXPECT_EQ(manager.GetCursorMode(), kCursorModeForceSoftware);

    struct Case
    {
        const char* name;
        float x, y;
        float storedX, storedY;
    };
    // The rows build on each other, starting from the stored hotspot (1, 2). Row two moves y
    // alone, from 2 to 2.5, and row three moves x alone, from 1 to 1.5, so each axis is shown to
    // trigger a replacement by itself.
    const Case cases[] = {{"within the tolerance the stored hotspot stays", 1.0f + 5e-7f, 2.0f - 5e-7f, 1.0f, 2.0f},
                          {"a hotspot beyond it replaces the stored one", 1.0f, 2.5f, 1.0f, 2.5f},
                          {"on either axis", 1.5f, 2.5f, 1.5f, 2.5f}};
    for (const Case& test : cases)
    {
        manager.SetCursor(PPtr<Texture2D>(7), test.x, test.y);
        EXPECT_EQ(manager.GetCursorEntryCount(), 1U) << test.name;
        EXPECT_EQ(manager.GetCursor().hotspot.x, test.storedX) << test.name;
        EXPECT_EQ(manager.GetCursor().hotspot.y, test.storedY) << test.name;
    }

    manager.SetCursor(PPtr<Texture2D>(8), 1.5f, 2.5f);
    EXPECT_EQ(manager.GetCursorEntryCount(), 2U);
    manager.SetCursor(PPtr<Texture2D>(), 3.0f, 4.0f);
    EXPECT_EQ(manager.GetCursorEntryCount(), 2U) << "the system cursor has no entry";
    EXPECT_EQ(manager.GetCursor().texture.GetInstanceID(), 0);
    EXPECT_EQ(manager.GetCursorMode(), kCursorModeAuto);
    // Texture 7 still has its entry with hotspot (1.5, 2.5) from the last row, so it can be
    // selected again after the system cursor.
    manager.SetCursor(PPtr<Texture2D>(7), 1.5f, 2.5f);
    EXPECT_EQ(manager.GetCursor().texture.GetInstanceID(), 7);
    CleanupCursorManager();
}
