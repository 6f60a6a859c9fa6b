#include "Platform/OcclusionKit/OcclusionData.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr char kMagic[4] = {'O', 'C', 'C', 'D'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kFlagDeprecated = 1;
constexpr uint32_t kFlagCells = 2;
constexpr size_t kHeaderSize = 20;
constexpr size_t kObjectSize = 28;
constexpr size_t kPortalSize = 4;
constexpr size_t kBoxSize = 24;
constexpr size_t kCellWordSize = 4;
constexpr size_t kPortalShapeSize = kBoxSize + 8;

uint32_t ReadWord(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float ReadFloat(const uint8_t* bytes)
{
    const uint32_t word = ReadWord(bytes);
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

void AppendWord(dynamic_array<uint8_t>& out, uint32_t word)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    out.append(bytes, 4);
}

void AppendFloat(dynamic_array<uint8_t>& out, float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    AppendWord(out, word);
}

bool IsOrderedBox(const OcclusionBox& box)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis]) || box.min[axis] > box.max[axis])
            return false;
    }
    return true;
}

void RefuseData(const char* reason)
{
    ErrorString(std::string("Occlusion data is damaged: ") + reason);
}

OcclusionBox ReadBox(const uint8_t* bytes)
{
    return {Vector3f(ReadFloat(bytes), ReadFloat(bytes + 4), ReadFloat(bytes + 8)),
            Vector3f(ReadFloat(bytes + 12), ReadFloat(bytes + 16), ReadFloat(bytes + 20))};
}

void AppendBox(dynamic_array<uint8_t>& out, const OcclusionBox& box)
{
    for (const Vector3f& corner : {box.min, box.max})
    {
        AppendFloat(out, corner.x);
        AppendFloat(out, corner.y);
        AppendFloat(out, corner.z);
    }
}

bool IsCellIndex(int32_t cell, uint64_t cellCount)
{
    return cell == kOcclusionNoCell || (cell >= 0 && static_cast<uint64_t>(cell) < cellCount);
}
}

OcclusionDataPtr OcclusionData::Load(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return nullptr;
    if (size < kHeaderSize || std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
    {
        RefuseData("no occlusion data header");
        return nullptr;
    }
    if (ReadWord(bytes + 4) != kVersion)
    {
        RefuseData("unknown version");
        return nullptr;
    }
    const uint32_t flags = ReadWord(bytes + 8);
    if ((flags & ~(kFlagDeprecated | kFlagCells)) != 0)
    {
        RefuseData("unknown flags");
        return nullptr;
    }
    const uint64_t objectCount = ReadWord(bytes + 12);
    const uint64_t portalCount = ReadWord(bytes + 16);
    const uint64_t recordsEnd = kHeaderSize + objectCount * kObjectSize + portalCount * kPortalSize;
    const bool hasCells = (flags & kFlagCells) != 0;
    if (hasCells ? recordsEnd > size : recordsEnd != size)
    {
        RefuseData("the counts do not match the size");
        return nullptr;
    }

    OcclusionDataPtr data(TAMSO_NEW(OcclusionData, kMemPVS)());
    data->m_Deprecated = (flags & kFlagDeprecated) != 0;
    data->m_Bytes.assign(bytes, bytes + size);
    data->m_ObjectUserIDs.resize_uninitialized(objectCount);
    data->m_ObjectBoxes.resize_uninitialized(objectCount);
    const uint8_t* cursor = bytes + kHeaderSize;
    for (size_t i = 0; i < objectCount; ++i, cursor += kObjectSize)
    {
        data->m_ObjectUserIDs[i] = ReadWord(cursor);
        OcclusionBox& box = data->m_ObjectBoxes[i];
        box.min = Vector3f(ReadFloat(cursor + 4), ReadFloat(cursor + 8), ReadFloat(cursor + 12));
        box.max = Vector3f(ReadFloat(cursor + 16), ReadFloat(cursor + 20), ReadFloat(cursor + 24));
        if (!IsOrderedBox(box))
        {
            RefuseData("an object box is not a finite ordered box");
            return nullptr;
        }
    }
    data->m_PortalUserIDs.resize_uninitialized(portalCount);
    for (size_t i = 0; i < portalCount; ++i, cursor += kPortalSize)
        data->m_PortalUserIDs[i] = ReadWord(cursor);
    if (hasCells && !data->LoadCells(cursor, size - static_cast<size_t>(recordsEnd)))
    {
        return nullptr;
    }
    return data;
}

bool OcclusionData::LoadCells(const uint8_t* cursor, size_t remaining)
{
    if (remaining < 4)
    {
        RefuseData("the cell count is missing");
        return false;
    }
    const uint64_t cellCount = ReadWord(cursor);
    if (cellCount == 0)
    {
        // The writer marks data as having cells only when it has some.
        RefuseData("the data is marked as having cells but has none");
        return false;
    }
    const uint64_t objectCount = m_ObjectUserIDs.size();
    const uint64_t portalCount = m_PortalUserIDs.size();
    if (4 + cellCount * kBoxSize + objectCount * kCellWordSize + portalCount * kPortalShapeSize != remaining)
    {
        RefuseData("the cell records do not match the size");
        return false;
    }
    cursor += 4;
    m_CellBoxes.resize_uninitialized(cellCount);
    for (size_t i = 0; i < cellCount; ++i, cursor += kBoxSize)
        m_CellBoxes[i] = ReadBox(cursor);
    m_ObjectCells.resize_uninitialized(objectCount);
    for (size_t i = 0; i < objectCount; ++i, cursor += kCellWordSize)
        m_ObjectCells[i] = static_cast<int32_t>(ReadWord(cursor));
    m_PortalShapes.resize_uninitialized(portalCount);
    for (size_t i = 0; i < portalCount; ++i, cursor += kPortalShapeSize)
    {
        m_PortalShapes[i].box = ReadBox(cursor);
        m_PortalShapes[i].cells[0] = static_cast<int32_t>(ReadWord(cursor + kBoxSize));
        m_PortalShapes[i].cells[1] = static_cast<int32_t>(ReadWord(cursor + kBoxSize + 4));
    }
    for (const OcclusionBox& box : m_CellBoxes)
    {
        if (!IsOrderedBox(box))
        {
            RefuseData("a cell box is not a finite ordered box");
            return false;
        }
    }
    for (const int32_t cell : m_ObjectCells)
    {
        if (!IsCellIndex(cell, cellCount))
        {
            RefuseData("an object names a cell the data does not have");
            return false;
        }
    }
    for (const OcclusionPortalShape& shape : m_PortalShapes)
    {
        if (!IsOrderedBox(shape.box) || !IsCellIndex(shape.cells[0], cellCount) || !IsCellIndex(shape.cells[1], cellCount))
        {
            RefuseData("a portal's opening or cells are damaged");
            return false;
        }
    }
    return true;
}

void OcclusionData::Write(const OcclusionDataDesc& desc, dynamic_array<uint8_t>& out)
{
    out.clear();
    out.append(reinterpret_cast<const uint8_t*>(kMagic), sizeof(kMagic));
    AppendWord(out, kVersion);
    const bool cells = !desc.cellBoxes.empty();
    AppendWord(out, (desc.deprecated ? kFlagDeprecated : 0) | (cells ? kFlagCells : 0));
    AppendWord(out, static_cast<uint32_t>(desc.objectUserIDs.size()));
    AppendWord(out, static_cast<uint32_t>(desc.portalUserIDs.size()));
    for (size_t i = 0; i < desc.objectUserIDs.size(); ++i)
    {
        AppendWord(out, desc.objectUserIDs[i]);
        AppendBox(out, i < desc.objectBoxes.size() ? desc.objectBoxes[i] : OcclusionBox());
    }
    for (const uint32_t userID : desc.portalUserIDs)
        AppendWord(out, userID);
    if (!cells)
        return;
    AppendWord(out, static_cast<uint32_t>(desc.cellBoxes.size()));
    for (const OcclusionBox& box : desc.cellBoxes)
        AppendBox(out, box);
    for (size_t i = 0; i < desc.objectUserIDs.size(); ++i)
        AppendWord(out, static_cast<uint32_t>(i < desc.objectCells.size() ? desc.objectCells[i] : kOcclusionNoCell));
    for (size_t i = 0; i < desc.portalUserIDs.size(); ++i)
    {
        const OcclusionPortalShape shape = i < desc.portalShapes.size() ? desc.portalShapes[i] : OcclusionPortalShape();
        AppendBox(out, shape.box);
        AppendWord(out, static_cast<uint32_t>(shape.cells[0]));
        AppendWord(out, static_cast<uint32_t>(shape.cells[1]));
    }
}
