#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/PPtr.h"

class Texture2D;

// The cursor requests of scripts and of the player settings. This system draws no cursor: the
// requests are kept and have no visible effect.
class CursorManager
{
public:
    struct Request
    {
        PPtr<Texture2D> texture;  // null: the system cursor
        Vector2f hotspot{0.0f, 0.0f};
    };

    void SetCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY);
    void SetDefaultCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY);

    const Request& GetCursor() const { return m_Cursor; }
    const Request& GetDefaultCursor() const { return m_DefaultCursor; }

private:
    Request m_Cursor;
    Request m_DefaultCursor;
};

// The process-wide cursor manager, created on first use.
CursorManager& GetCursorManager();
// Engine clean-up: releases the cursor manager; a later use creates a new one.
void CleanupCursorManager();
