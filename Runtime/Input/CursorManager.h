#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Files/PPtr.h"

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

class Texture2D;

// How a script asks the cursor to be drawn.
enum CursorMode
{
    kCursorModeAuto = 0,
    kCursorModeForceSoftware = 1
};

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

    // A script's cursor. Each texture has one cursor entry, reused while its stored hotspot
    // matches the requested one within kHotspotTolerance on both axes and given the new hotspot
    // otherwise; a null texture asks for the system cursor.
    void SetCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY, CursorMode mode = kCursorModeAuto);
    void SetDefaultCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY);

    const Request& GetCursor() const { return m_Cursor; }
    const Request& GetDefaultCursor() const { return m_DefaultCursor; }
    CursorMode GetCursorMode() const { return m_Mode; }
    // The cursor entries made for the textures of scripts' requests.
    size_t GetCursorEntryCount() const { return m_Entries.size(); }

    static constexpr float kHotspotTolerance = 1e-6f;

private:
    std::vector<Request, stl_allocator<Request, kMemManager>> m_Entries;
    CursorMode m_Mode = kCursorModeAuto;
    Request m_Cursor;
    Request m_DefaultCursor;
};

// The process-wide cursor manager, created on first use.
CursorManager& GetCursorManager();
// Engine clean-up: releases the cursor manager; a later use creates a new one.
void CleanupCursorManager();
