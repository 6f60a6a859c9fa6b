#include "Runtime/Input/CursorManager.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
CursorManager* s_CursorManager = nullptr;
}

void CursorManager::SetCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY)
{
    m_Cursor = Request{texture, Vector2f(hotspotX, hotspotY)};
}

void CursorManager::SetDefaultCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY)
{
    m_DefaultCursor = Request{texture, Vector2f(hotspotX, hotspotY)};
}

CursorManager& GetCursorManager()
{
    if (s_CursorManager == nullptr)
        s_CursorManager = TAMSO_NEW(CursorManager, kMemManager)();
    return *s_CursorManager;
}

void CleanupCursorManager()
{
    TAMSO_DELETE(s_CursorManager, kMemManager);
    s_CursorManager = nullptr;
}
