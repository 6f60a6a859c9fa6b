/*
 * Keeps the current and the default cursor request, plus one list entry per distinct non-null
 * texture asked for through SetCursor. The single manager is built on the first GetCursorManager
 * call and lives until CleanupCursorManager, so a reference to it must not be kept across that
 * call.
 */
#include "Runtime/Input/CursorManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace
{
OwnedPtr<CursorManager, kMemManager> s_CursorManager;
}

void CursorManager::SetCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY, CursorMode mode)
{
    m_Mode = mode;
    const Vector2f hotspot(hotspotX, hotspotY);
    // A null texture adds no entry, so the entry count covers real textures only.
    if (texture.GetInstanceID() == 0)
    {
        m_Cursor = Request{texture, hotspot};
        return;
    }
    const int textureID = texture.GetInstanceID();
    auto entry = std::find_if(m_Entries.begin(), m_Entries.end(),
                              [textureID](const Request& request) { return request.texture.GetInstanceID() == textureID; });
    if (entry == m_Entries.end())
        entry = m_Entries.insert(m_Entries.end(), Request{texture, hotspot});
    else if (std::fabs(entry->hotspot.x - hotspotX) > kHotspotTolerance ||
             std::fabs(entry->hotspot.y - hotspotY) > kHotspotTolerance)
        entry->hotspot = hotspot;
    // This is a copy, so later growth of m_Entries, which may move its elements, leaves the
    // current request intact.
    m_Cursor = *entry;
}

void CursorManager::SetDefaultCursor(PPtr<Texture2D> texture, float hotspotX, float hotspotY)
{
    m_DefaultCursor = Request{texture, Vector2f(hotspotX, hotspotY)};
}

CursorManager& GetCursorManager()
{
    if (s_CursorManager == nullptr)
        s_CursorManager = TAMSO_NEW_OWNED(CursorManager, kMemManager)();
    return *s_CursorManager;
}

void CleanupCursorManager()
{
    DestroyOwned(s_CursorManager);
}
