#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// The view a camera query tests against: planes beyond the view frustum, the world-to-clip
// matrix the frustum comes from and the camera position.
struct OcclusionFrustum
{
    static constexpr int kMaxExtraPlanes = 4;
    Plane extraPlanes[kMaxExtraPlanes];
    int extraPlaneCount = 0;
    Matrix4x4f worldToClip;
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
};

enum OcclusionQueryStatus
{
    kOcclusionQueryAnswered = 0,
    // The query cannot be answered for this view: the caller culls without the kit.
    kOcclusionQueryRefused = 5
};

// What the shadow-caster query reads and writes. The output arrays are sized by the caller to
// the object count and the dynamic box count.
struct OcclusionShadowCasterQuery
{
    Vector3f lightDirection = Vector3f(0.0f, 0.0f, 0.0f);  // towards the light
    const int* visibleStatic = nullptr;
    int visibleStaticCount = 0;
    const int* visibleDynamic = nullptr;
    int visibleDynamicCount = 0;
    const OcclusionBox* dynamicBoxes = nullptr;
    int dynamicBoxCount = 0;
    int* casterStatic = nullptr;
    int casterStaticCount = 0;
    int* casterDynamic = nullptr;
    int casterDynamicCount = 0;
};

// The visibility questions over loaded data. The query lives at the start of a block the caller
// allocates (kBlockSize bytes, 16-byte aligned) and keeps the visible static objects of the last
// camera query in the rest of it; the portal-state bits (one per portal, set = open) are the
// caller's too.
class OcclusionQuery
{
public:
    static constexpr size_t kBlockSize = 102400;
    static constexpr size_t kShadowScratchSize = 40975;

    // Null when the block is smaller than kBlockSize or not 16-byte aligned.
    static OcclusionQuery* Create(void* block, size_t blockSize, const OcclusionData& data);
    // Ends the query; the block stays the caller's.
    static void Destroy(OcclusionQuery* query);

    void SetPortalStates(uint32_t* bits) { m_PortalStates = bits; }
    bool IsPortalOpen(int portal) const;

    // The visible static objects of the view, or kOcclusionQueryRefused when the view's planes
    // are not finite, the data is of a deprecated format or its objects do not fit the block.
    // With cells, an object in a cell is visible only when the cell is the camera's or lies
    // behind open portals in view from it; objects in no cell, and every object when the camera
    // is in no cell, are tested against the planes alone.
    // The trailing arguments are fixed by the callers (0, -1, 0, 0, 1) and not read.
    int QueryCameraVisibility(const OcclusionFrustum& frustum, const OcclusionData& data, const void* dynamicGate, int,
                              float, int, int, int);
    const int* GetVisibleObjects() const { return m_Visible; }
    int GetVisibleObjectCount() const { return m_VisibleCount; }
    // The callers filter the list in place and store the count they kept.
    int* GetVisibleObjects() { return m_Visible; }
    void SetVisibleObjectCount(int count) { m_VisibleCount = count; }

    // A box against the view of the last answered camera query.
    bool IsBoxVisible(const Vector3f& min, const Vector3f& max) const;
    // Keeps, in order, the lights whose bounding sphere (centre, radius in w) reaches the view of
    // the last camera query; returns the new count.
    int QueryLightVisibility(int* lightIndices, int count, const Vector4f* spheres) const;
    // The static objects and dynamic boxes that may cast shadows into what is visible. Answered
    // conservatively: everything, unless nothing at all is visible. False, with nothing written,
    // when the scratch is smaller than kShadowScratchSize.
    bool QueryShadowCasters(void* scratch, size_t scratchSize, OcclusionShadowCasterQuery& query) const;

private:
    OcclusionQuery(const OcclusionData& data, int capacity);
    ~OcclusionQuery() = default;

    static constexpr int kMaxPlanes = 6 + OcclusionFrustum::kMaxExtraPlanes;

    // Marks the cells seen from the camera's cell through open portals in view; false, nothing
    // marked, when the data has no cells or the camera is in none.
    bool FindReachableCells(const Vector3f& cameraPosition, dynamic_array<uint8_t>& reachable) const;

    const OcclusionData* m_Data;
    uint32_t* m_PortalStates = nullptr;
    Plane m_Planes[kMaxPlanes];
    int m_PlaneCount = 0;
    int m_Capacity;
    int m_VisibleCount = 0;
    int* m_Visible;
};
