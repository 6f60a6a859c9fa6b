// The carving registry's records and its per-frame update.
#include "Runtime/NavMesh/NavMeshCarving.h"

#include <cstring>
#include <limits>

#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

namespace
{
// Strict overlap on all three axes; an empty box (min above max) overlaps nothing.
bool Overlaps(const Vector3f& aMin, const Vector3f& aMax, const Vector3f& bMin, const Vector3f& bMax)
{
    return aMin.x < bMax.x && aMax.x > bMin.x && aMin.y < bMax.y && aMax.y > bMin.y && aMin.z < bMax.z && aMax.z > bMin.z;
}

const NavMesh* LevelNavMesh()
{
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    return settings != nullptr ? static_cast<const NavMesh*>(settings->GetNavMesh()) : nullptr;
}
}

NavMeshCarving::NavMeshCarving() : m_Records(kMemNavigation), m_DirtyRegions(kMemNavigation)
{
}

int NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle)
{
    Record record;
    // Together with the inverted bounds below, this makes a record that overlaps no tile until
    // TakeCarveSnapshot fills in its real shape.
    std::memset(record.shape.matrix.m_Data, 0, sizeof(record.shape.matrix.m_Data));
    const float infinity = std::numeric_limits<float>::infinity();
    record.shape.boundsMin = Vector3f(infinity, infinity, infinity);
    record.shape.boundsMax = -record.shape.boundsMin;
    record.owner = &obstacle;
    m_Records.push_back(record);
    return static_cast<int>(m_Records.size() - 1);
}

void NavMeshCarving::RemoveObstacle(int& handle)
{
    if (handle < 0 || static_cast<size_t>(handle) >= m_Records.size())
        return;
    // Must come before the swap overwrites the record: these bounds are the only trace of where
    // the obstacle's hole was cut, and Update needs them to give those tiles their surface back.
    m_DirtyRegions.push_back(Region{m_Records[handle].shape.boundsMin, m_Records[handle].shape.boundsMax});
    const size_t last = m_Records.size() - 1;
    if (static_cast<size_t>(handle) != last)
    {
        m_Records[handle] = m_Records[last];
        // The moved record's owner has to learn its new index, or its later removal would hit
        // another record. With records A, B, C and handle 0 removed, C moves to 0 and its handle
        // changes from 2 to 0.
        m_Records[handle].owner->CarvingHandle() = handle;
    }
    m_Records.pop_back();
    handle = -1;
}

bool NavMeshCarving::Update()
{
    const NavMesh* navMesh = LevelNavMesh();
    TiledNavMesh* tiled = navMesh != nullptr ? navMesh->GetTiledNavMesh() : nullptr;
    // Without a mesh nothing is consumed: the obstacles keep their dirty flags and the regions
    // stay queued for a later call.
    if (tiled == nullptr)
        return false;
    bool changed = false;
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        Record& record = m_Records[i];
        if (!record.owner->NeedsRecarve())
            continue;
        // The old bounds are queued before the snapshot replaces them, so tiles the obstacle has
        // left are restored too. For a new record they are still empty and match nothing.
        m_DirtyRegions.push_back(Region{record.shape.boundsMin, record.shape.boundsMax});
        record.owner->TakeCarveSnapshot(record.shape.matrix, record.shape.halfExtents);
        CalculateCarveBounds(record.shape.matrix, record.shape.halfExtents, record.shape.boundsMin, record.shape.boundsMax);
        changed = true;
    }
    if (!changed && m_DirtyRegions.empty())
        return false;

    const dynamic_array<uint8_t>& baked = navMesh->GetMeshData();
    dynamic_array<CarveShape> overlapping(kMemNavigation);
    bool restored = false;
    for (int slot = 0; slot < tiled->GetMaxTiles(); ++slot)
    {
        const NavMeshTile* tile = tiled->GetTile(slot);
        if (tile->header == nullptr)
            continue;
        const NavMeshTileHeader& header = *tile->header;
        const float r = header.walkableRadius;
        // The box grows by the walkable radius, since an obstacle just outside a tile still
        // affects where an agent of that radius fits. With x from 0 to 10 and radius 0.5 the test
        // spans -0.5 to 10.5, so an obstacle starting at 10.2 counts.
        const Vector3f testMin(header.bmin[0] - r, header.bmin[1], header.bmin[2] - r);
        const Vector3f testMax(header.bmax[0] + r, header.bmax[1] + r, header.bmax[2] + r);
        overlapping.clear();
        for (size_t i = 0; i < m_Records.size(); ++i)
            if (Overlaps(m_Records[i].shape.boundsMin, m_Records[i].shape.boundsMax, testMin, testMax))
                overlapping.push_back(m_Records[i].shape);
        // Any overlapping box makes the tile dirty, moved or not. The regions only decide for
        // tiles that no box overlaps now but one may have left.
        bool dirty = !overlapping.empty();
        for (size_t i = 0; i < m_DirtyRegions.size() && !dirty; ++i)
            dirty = Overlaps(m_DirtyRegions[i].min, m_DirtyRegions[i].max, testMin, testMax);
        if (!dirty)
            continue;
        // Each cut starts from the baked tile; cutting the already carved one would pile up old
        // holes.
        tiled->RestoreTileFromSet(baked.data(), baked.size(), slot);
        restored = true;
        if (!overlapping.empty())
            CarveTile(*tiled, slot, overlapping.data(), static_cast<int>(overlapping.size()), baked.data(), baked.size());
    }
    m_DirtyRegions.clear();
    return restored;
}
