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
constexpr size_t kHeaderSize = 20;
constexpr size_t kObjectSize = 28;
constexpr size_t kPortalSize = 4;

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
}

OcclusionData* OcclusionData::Load(const uint8_t* bytes, size_t size)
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
    if ((flags & ~kFlagDeprecated) != 0)
    {
        RefuseData("unknown flags");
        return nullptr;
    }
    const uint64_t objectCount = ReadWord(bytes + 12);
    const uint64_t portalCount = ReadWord(bytes + 16);
    if (kHeaderSize + objectCount * kObjectSize + portalCount * kPortalSize != size)
    {
        RefuseData("the counts do not match the size");
        return nullptr;
    }

    OcclusionData* const data = TAMSO_NEW(OcclusionData, kMemPVS)();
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
            Release(data);
            return nullptr;
        }
    }
    data->m_PortalUserIDs.resize_uninitialized(portalCount);
    for (size_t i = 0; i < portalCount; ++i, cursor += kPortalSize)
        data->m_PortalUserIDs[i] = ReadWord(cursor);
    return data;
}

void OcclusionData::Release(OcclusionData* data)
{
    TAMSO_DELETE(data, kMemPVS);
}

void OcclusionData::Write(const OcclusionDataDesc& desc, dynamic_array<uint8_t>& out)
{
    out.clear();
    out.append(reinterpret_cast<const uint8_t*>(kMagic), sizeof(kMagic));
    AppendWord(out, kVersion);
    AppendWord(out, desc.deprecated ? kFlagDeprecated : 0);
    AppendWord(out, static_cast<uint32_t>(desc.objectUserIDs.size()));
    AppendWord(out, static_cast<uint32_t>(desc.portalUserIDs.size()));
    for (size_t i = 0; i < desc.objectUserIDs.size(); ++i)
    {
        AppendWord(out, desc.objectUserIDs[i]);
        const OcclusionBox box = i < desc.objectBoxes.size() ? desc.objectBoxes[i] : OcclusionBox();
        for (const Vector3f& corner : {box.min, box.max})
        {
            AppendFloat(out, corner.x);
            AppendFloat(out, corner.y);
            AppendFloat(out, corner.z);
        }
    }
    for (const uint32_t userID : desc.portalUserIDs)
        AppendWord(out, userID);
}
