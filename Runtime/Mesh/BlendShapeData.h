#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mesh/MeshSerializeTraits.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/InternedString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Blend shapes: sparse per-vertex offsets (frames) grouped into named channels. A channel's
// frames are consecutive shapes; a shape's vertices are consecutive entries of the vertex array.

struct BlendShapeVertex
{
    Vector3f vertex;   // position offset
    Vector3f normal;
    Vector3f tangent;
    uint32_t index;    // the mesh vertex it moves

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};
static_assert(sizeof(BlendShapeVertex) == 40, "a blend-shape vertex's bytes are its stored form");

struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

struct MeshBlendShapeChannel
{
    InternedString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;  // the channel's first shape
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class BlendShapeData
{
public:
    dynamic_array<BlendShapeVertex> vertices{kMemGeometry};
    dynamic_array<MeshBlendShape> shapes{kMemGeometry};
    std::vector<MeshBlendShapeChannel, stl_allocator<MeshBlendShapeChannel, kMemGeometry>> channels;
    dynamic_array<float> fullWeights{kMemGeometry};  // per shape: the channel weight at which it applies fully

    void Clear();
    bool IsEmpty() const { return vertices.empty() && shapes.empty() && channels.empty() && fullWeights.empty(); }
    // Why the records do not describe blend shapes of a mesh of that many vertices (every range
    // inside its array, every vertex index below the count, one full weight per shape), or null.
    const char* FindInconsistency(uint32_t meshVertexCount) const;

    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
};

template<>
struct SerializeTraits<BlendShapeVertex> : MeshRecordSerializeTraits<BlendShapeVertex, 40, true> {};
template<>
struct SerializeTraits<MeshBlendShape> : MeshRecordSerializeTraits<MeshBlendShape, 12, false> {};
template<>
struct SerializeTraits<MeshBlendShapeChannel> : MeshRecordSerializeTraits<MeshBlendShapeChannel, 16, false> {};
template<>
struct SerializeTraits<BlendShapeData> : MeshRecordSerializeTraits<BlendShapeData, 16, false> {};
