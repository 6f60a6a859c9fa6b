/*
 * Answers visibility questions by testing boxes and spheres against the planes stored by the last
 * answered camera query. That query takes the planes from the view, spreads from the camera's cell
 * through open portals, and lists the objects that pass. The box and light tests reuse the same
 * planes, so a camera query has to be answered first; until then there are no planes and both
 * tests let everything through. The query object and its visible list share one block owned by the
 * caller.
 */
#include "Platform/OcclusionKit/OcclusionQuery.h"

#include <new>

#include "Runtime/Math/FiniteValues.h"
#include "Runtime/Math/ProjectionPlanes.h"

namespace
{
constexpr size_t kBlockAlignment = 16;

// Not fully behind any plane.
bool BoxInsidePlanes(const Vector3f& min, const Vector3f& max, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const Plane& p = planes[i];
        // Only the corner farthest along the normal is tested: if it is behind the plane, so is
        // the whole box. With normal (1, 0, 0) and distance -5, a box from x 2 to 4 gives 4 - 5 =
        // -1 and is rejected, while one from 2 to 6 gives 1 and stays. A box outside near a
        // frustum corner may still pass, so the test errs towards visible.
        const Vector3f far(p.normal.x >= 0.0f ? max.x : min.x, p.normal.y >= 0.0f ? max.y : min.y,
                           p.normal.z >= 0.0f ? max.z : min.z);
        if (Dot(p.normal, far) + p.distance < 0.0f)
            return false;
    }
    return true;
}

bool BoxContains(const OcclusionBox& box, const Vector3f& point)
{
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y &&
           point.z >= box.min.z && point.z <= box.max.z;
}
}

// The visible list starts right behind the object in the same block, so the object only works when
// built at the start of a block with room after it.
OcclusionQuery::OcclusionQuery(const OcclusionData& data, int capacity)
    : m_Data(&data), m_Capacity(capacity), m_Visible(reinterpret_cast<int*>(this + 1))
{
}

OcclusionQuery* OcclusionQuery::Create(void* block, size_t blockSize, const OcclusionData& data)
{
    if (block == nullptr || blockSize < kBlockSize || reinterpret_cast<uintptr_t>(block) % kBlockAlignment != 0)
        return nullptr;
    // All space after the object holds indices. If the object took 400 bytes, a block of 102400
    // would hold (102400 - 400) / 4 = 25500 of them.
    const int capacity = static_cast<int>((blockSize - sizeof(OcclusionQuery)) / sizeof(int));
    return new (block) OcclusionQuery(data, capacity);
}

void OcclusionQuery::Destroy(OcclusionQuery* query)
{
    // Placement new is undone by calling the destructor directly; delete would try to free the
    // caller's block.
    if (query != nullptr)
        query->~OcclusionQuery();
}

bool OcclusionQuery::IsPortalOpen(int portal) const
{
    // Without state bits, or for an index out of range, the portal counts as open, which can only
    // make more visible.
    if (m_PortalStates == nullptr || portal < 0 || portal >= m_Data->GetPortalCount())
        return true;
    // Portal 37 is bit 5 of word 1.
    return (m_PortalStates[portal / 32] & (1u << (portal % 32))) != 0;
}

int OcclusionQuery::QueryCameraVisibility(const OcclusionFrustum& frustum, const OcclusionData& data, const void*, int,
                                          float, int, int, int)
{
    // The capacity check is the only bound on writes to m_Visible below, and the plane count check
    // keeps the extra planes inside the local array.
    if (&data != m_Data || data.IsDeprecatedFormat() || data.GetObjectCount() > m_Capacity ||
        frustum.extraPlaneCount < 0 || frustum.extraPlaneCount > OcclusionFrustum::kMaxExtraPlanes)
        return kOcclusionQueryRefused;
    Plane planes[kMaxPlanes];
    ExtractProjectionPlanes(frustum.worldToClip, planes);
    for (int i = 0; i < frustum.extraPlaneCount; ++i)
        planes[6 + i] = frustum.extraPlanes[i];
    const int planeCount = 6 + frustum.extraPlaneCount;
    for (int i = 0; i < planeCount; ++i)
    {
        if (!IsFinite(planes[i]))
            return kOcclusionQueryRefused;
    }

    // Members change only once every check has passed, so a refused query leaves the previous
    // planes and visible list in place. The planes must be stored before FindReachableCells, which
    // tests portals against them.
    for (int i = 0; i < planeCount; ++i)
        m_Planes[i] = planes[i];
    m_PlaneCount = planeCount;
    m_VisibleCount = 0;
    dynamic_array<uint8_t> reachable(kMemTempAlloc);
    const bool throughPortals = FindReachableCells(frustum.cameraPosition, reachable);
    for (int i = 0; i < data.GetObjectCount(); ++i)
    {
        const int32_t cell = data.GetObjectCell(i);
        // When throughPortals is false, reachable is empty and must not be indexed.
        if (throughPortals && cell != kOcclusionNoCell && reachable[static_cast<size_t>(cell)] == 0)
            continue;
        const OcclusionBox& box = data.GetObjectBox(i);
        if (BoxInsidePlanes(box.min, box.max, m_Planes, m_PlaneCount))
            m_Visible[m_VisibleCount++] = i;
    }
    return kOcclusionQueryAnswered;
}

bool OcclusionQuery::FindReachableCells(const Vector3f& cameraPosition, dynamic_array<uint8_t>& reachable) const
{
    const int cellCount = m_Data->GetCellCount();
    int cameraCell = kOcclusionNoCell;
    // Where cells overlap, the one with the lowest index that contains the camera wins.
    for (int cell = 0; cell < cellCount && cameraCell == kOcclusionNoCell; ++cell)
    {
        if (BoxContains(m_Data->GetCellBox(cell), cameraPosition))
            cameraCell = cell;
    }
    if (cameraCell == kOcclusionNoCell)
        return false;
    reachable.resize_initialized(static_cast<size_t>(cellCount), 0);
    reachable[static_cast<size_t>(cameraCell)] = 1;
    // Each pass crosses every open portal in view from a reached cell; it ends when one reaches
    // no new cell.
    for (bool grew = true; grew;)
    {
        grew = false;
        for (int portal = 0; portal < m_Data->GetPortalCount(); ++portal)
        {
            const OcclusionPortalShape& shape = m_Data->GetPortalShape(portal);
            if (!IsPortalOpen(portal) || !BoxInsidePlanes(shape.box.min, shape.box.max, m_Planes, m_PlaneCount))
                continue;
            // A portal leads both ways, so each side is tried as the start. With the camera in
            // cell 0 and portals listed as 1-2 then 0-1, the first pass reaches cell 1, the second
            // cell 2, and the third finds nothing and ends the loop.
            for (int side = 0; side < 2; ++side)
            {
                const int32_t from = shape.cells[side];
                const int32_t to = shape.cells[1 - side];
                if (from == kOcclusionNoCell || to == kOcclusionNoCell || reachable[static_cast<size_t>(from)] == 0 ||
                    reachable[static_cast<size_t>(to)] != 0)
                    continue;
                reachable[static_cast<size_t>(to)] = 1;
                grew = true;
            }
        }
    }
    return true;
}

bool OcclusionQuery::IsBoxVisible(const Vector3f& min, const Vector3f& max) const
{
    return BoxInsidePlanes(min, max, m_Planes, m_PlaneCount);
}

int OcclusionQuery::QueryLightVisibility(int* lightIndices, int count, const Vector4f* spheres) const
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const Vector4f& sphere = spheres[i];
        const Vector3f centre(sphere.x, sphere.y, sphere.z);
        bool inside = true;
        // A sphere is dropped once its centre is more than its radius behind a plane: at distance
        // -3 a radius of 4 stays, a radius of 2 goes.
        for (int p = 0; p < m_PlaneCount && inside; ++p)
            inside = m_Planes[p].GetDistanceToPoint(centre) >= -sphere.w;
        // Filtering in place works because kept never passes i. The spheres are not compacted, so
        // they no longer line up with the filtered indices.
        if (inside)
            lightIndices[kept++] = lightIndices[i];
    }
    return kept;
}

bool OcclusionQuery::QueryShadowCasters(void* scratch, size_t scratchSize, OcclusionShadowCasterQuery& query) const
{
    if (scratch == nullptr || scratchSize < kShadowScratchSize)
        return false;
    // Cleared before the early return, so an answered query with nothing visible reports empty
    // lists.
    query.casterStaticCount = 0;
    query.casterDynamicCount = 0;
    if (query.visibleStaticCount == 0 && query.visibleDynamicCount == 0)
        return true;
    for (int i = 0; i < m_Data->GetObjectCount(); ++i)
        query.casterStatic[query.casterStaticCount++] = i;
    for (int i = 0; i < query.dynamicBoxCount; ++i)
        query.casterDynamic[query.casterDynamicCount++] = i;
    return true;
}
