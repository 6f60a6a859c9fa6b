#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// A box of the occlusion data, as min and max corners.
struct OcclusionBox
{
    Vector3f min;
    Vector3f max;
};

// The user ID of an object or portal that has none.
inline constexpr uint32_t kOcclusionNoUserID = 0xFFFFFFFFu;

// No cell: an object that lies in none is seen wherever the camera is.
inline constexpr int32_t kOcclusionNoCell = -1;

// A portal's opening between two cells.
struct OcclusionPortalShape
{
    OcclusionBox box;
    int32_t cells[2] = {kOcclusionNoCell, kOcclusionNoCell};
};

// What the writer turns into bytes: the objects (user ID and box) and the portals (user ID), and
// for data with cells the cells' boxes, each object's cell and each portal's opening.
struct OcclusionDataDesc
{
    dynamic_array<uint32_t> objectUserIDs{kMemPVS};
    dynamic_array<OcclusionBox> objectBoxes{kMemPVS};
    dynamic_array<uint32_t> portalUserIDs{kMemPVS};
    dynamic_array<OcclusionBox> cellBoxes{kMemPVS};
    dynamic_array<int32_t> objectCells{kMemPVS};
    dynamic_array<OcclusionPortalShape> portalShapes{kMemPVS};
    // Data of a format the kit no longer answers queries for.
    bool deprecated = false;
};

class OcclusionData;
typedef OwnedPtr<OcclusionData, kMemPVS> OcclusionDataPtr;

// Loaded occlusion data: the bytes it was loaded from and what they hold. The layout, all
// little-endian: "OCCD", version (1), flags (bit 0 deprecated, bit 1 cells), object count,
// portal count; per object its user ID and six floats (min x, y, z, max x, y, z); per portal its
// user ID. With cells there follow the cell count, per cell its box, per object its cell (-1 for
// none) and per portal its box and its two cells. The bytes end exactly after the last record.
class OcclusionData
{
public:
    // Null for an empty block; null with a logged error for bytes that are not such data.
    static OcclusionDataPtr Load(const uint8_t* bytes, size_t size);
    // The bytes of a description, as Load reads them.
    static void Write(const OcclusionDataDesc& desc, dynamic_array<uint8_t>& out);

    bool IsDeprecatedFormat() const { return m_Deprecated; }
    size_t GetSize() const { return m_Bytes.size(); }
    const uint8_t* GetBytes() const { return m_Bytes.data(); }

    int GetObjectCount() const { return static_cast<int>(m_ObjectUserIDs.size()); }
    uint32_t GetObjectUserID(int index) const { return m_ObjectUserIDs[index]; }
    const OcclusionBox& GetObjectBox(int index) const { return m_ObjectBoxes[index]; }
    int GetPortalCount() const { return static_cast<int>(m_PortalUserIDs.size()); }
    uint32_t GetPortalUserID(int index) const { return m_PortalUserIDs[index]; }
    // One bit per portal, in whole 32-bit words.
    size_t GetPortalStateSize() const { return (m_PortalUserIDs.size() + 31) / 32 * 4; }
    // Without cells, no object is hidden behind a portal.
    int GetCellCount() const { return static_cast<int>(m_CellBoxes.size()); }
    const OcclusionBox& GetCellBox(int index) const { return m_CellBoxes[index]; }
    int32_t GetObjectCell(int index) const { return m_ObjectCells.empty() ? kOcclusionNoCell : m_ObjectCells[index]; }
    const OcclusionPortalShape& GetPortalShape(int index) const { return m_PortalShapes[index]; }

private:
    OcclusionData() = default;
    // The cell records after the portals; false for damaged ones.
    bool LoadCells(const uint8_t* cursor, size_t remaining);

    dynamic_array<uint8_t> m_Bytes{kMemPVS};
    dynamic_array<uint32_t> m_ObjectUserIDs{kMemPVS};
    dynamic_array<OcclusionBox> m_ObjectBoxes{kMemPVS};
    dynamic_array<uint32_t> m_PortalUserIDs{kMemPVS};
    dynamic_array<OcclusionBox> m_CellBoxes{kMemPVS};
    dynamic_array<int32_t> m_ObjectCells{kMemPVS};
    dynamic_array<OcclusionPortalShape> m_PortalShapes{kMemPVS};
    bool m_Deprecated = false;
};
