#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Utilities/dynamic_array.h"

// A terrain the navigation mesh was baked over: its world position, handed unchanged to the
// terrain height sampler, and its terrain data. Read-only once loaded.
struct HeightmapData
{
    Vector3f position;
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The in-memory persistent pointer is a 32-bit instance ID, so a resource image holds the
// elements in this very form.
static_assert(sizeof(HeightmapData) == 16, "three floats and an instance ID");

template<class TransferFunction>
void HeightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position", kMetaFlagCompactVector);
    transfer.Transfer(terrainData, "terrainData");
}

// The heightmap array of a transfer. A reader in resource-image mode finds (count, byte offset)
// in the stream and the array refers to the image's elements in place; reading ends the mode.
template<class TransferFunction>
void TransferHeightmaps(TransferFunction& transfer, dynamic_array<HeightmapData>& heightmaps)
{
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>)
    {
        CachedReader& reader = transfer.GetCachedReader();
        if (reader.GetActiveResourceImage() != nullptr)
        {
            uint32_t count = 0;
            uint32_t offset = 0;
            transfer.TransferBasicData(count);
            transfer.TransferBasicData(offset);
            heightmaps.clear();
            const uint8_t* source = reader.GetResourceImageData(offset, static_cast<size_t>(count) * sizeof(HeightmapData));
            if (source != nullptr && reinterpret_cast<uintptr_t>(source) % alignof(HeightmapData) == 0)
            {
                HeightmapData* first = reinterpret_cast<HeightmapData*>(const_cast<uint8_t*>(source));
                heightmaps.assign_external(first, first + count);
            }
            else if (source != nullptr)
            {
                heightmaps.resize_uninitialized(count);
                std::memcpy(heightmaps.data(), source, static_cast<size_t>(count) * sizeof(HeightmapData));
            }
            reader.ClearActiveResourceImage();
            return;
        }
    }
    transfer.Transfer(heightmaps, "m_Heightmaps");
}
