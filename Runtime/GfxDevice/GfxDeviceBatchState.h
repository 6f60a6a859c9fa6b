#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/GfxDevice/SkinningDescription.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/dynamic_array.h"

// A queued skinning job: the caller's description, copied, and the buffer it writes into.
struct SkinJob
{
    SkinningDescription description;
    VBO* destination;
};

// The runs of the device's skinning and batching operations; each lives from its Begin to its
// End within one call of a batch or skinning routine.
struct GfxDeviceBatchState
{
    enum
    {
        kStaticIndexCapacity = 0xC000  // indices of the static index block
    };

    GfxDeviceBatchState() = default;
    GfxDeviceBatchState(const GfxDeviceBatchState&) = delete;
    GfxDeviceBatchState& operator=(const GfxDeviceBatchState&) = delete;

    struct Skinning
    {
        dynamic_array<SkinJob> jobs{kMemDynamicArray};
        size_t announced = 0;  // jobs that fit without moving the queued records
    } skinning;

    struct Static
    {
        ChannelAssigns channels;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
        uint32_t meshCount = 0;
        uint32_t minVertex = 0xFFFFFFFFu;
        uint32_t maxVertexEnd = 0;
        int64_t startTime = 0;
        OwnedBlock<uint16_t> indexBlock;  // made by the first run, kept for the device's life
    } staticRun;

    struct Dynamic
    {
        ChannelAssigns channels;
        uint32_t channelMask = 0;
        uint32_t maxVertices = 0;
        uint32_t maxIndices = 0;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
        uint32_t meshCount = 0;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        int stride = 0;
        uint8_t* vertexWrite = nullptr;  // null when the run has no chunk
        uint16_t* indexWrite = nullptr;
        int64_t startTime = 0;
    } dynamicRun;
};
