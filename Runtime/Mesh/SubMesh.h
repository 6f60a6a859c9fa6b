#pragma once

#include <cstdint>

#include "Runtime/Mesh/MeshSerializeTraits.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/AABB.h"

// A range of the mesh's index buffer drawn with one topology (GfxPrimitiveType codes: 0
// triangles, 1 triangle strip, 2 quads, 3 lines, 4 line strip, 5 points), stored as an int.
struct SubMesh
{
    uint32_t firstByte = 0;    // of the first index in the index buffer
    uint32_t indexCount = 0;
    int32_t topology = 0;
    uint32_t firstVertex = 0;  // lowest vertex index used
    uint32_t vertexCount = 0;  // highest - lowest + 1
    AABB localAABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

    // The stored topology, which may be a number outside the enum (such a range draws nothing).
    GfxPrimitiveType GetTopology() const { return static_cast<GfxPrimitiveType>(topology); }

    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};
static_assert(sizeof(SubMesh) == 44, "a submesh's bytes are its stored form");

template<>
struct SerializeTraits<SubMesh> : MeshRecordSerializeTraits<SubMesh, 44, true> {};
