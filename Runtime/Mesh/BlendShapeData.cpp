/*
 * Serializes blend-shape channels, empties the blend-shape arrays, and checks that their records
 * stay inside the arrays they refer to.
 */
#include "Runtime/Mesh/BlendShapeData.h"

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/EngineString.h"

template<class TransferFunction>
void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    // The name travels through a temporary string: filled before the transfer when writing,
    // assigned back after it when reading.
    TempString text;
    if constexpr (TransferFunction::IsWriting())
        text = name.c_str();
    transfer.Transfer(text, "name");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        name.Assign(text.c_str(), kMemGeometry);
    transfer.Transfer(nameHash, "nameHash");
    transfer.Transfer(frameIndex, "frameIndex");
    transfer.Transfer(frameCount, "frameCount");
}

// The template's body is visible only here, so each transfer type used elsewhere needs an
// instantiation in this list.
template void MeshBlendShapeChannel::Transfer<StreamedBinaryWrite>(StreamedBinaryWrite&);
template void MeshBlendShapeChannel::Transfer<StreamedBinaryRead>(StreamedBinaryRead&);
template void MeshBlendShapeChannel::Transfer<GenerateTypeTree>(GenerateTypeTree&);

void BlendShapeData::Clear()
{
    vertices.clear();
    shapes.clear();
    channels.clear();
    fullWeights.clear();
}

const char* BlendShapeData::FindInconsistency(uint32_t meshVertexCount) const
{
    for (const BlendShapeVertex& vertex : vertices)
    {
        if (vertex.index >= meshVertexCount)
            return "a blend-shape vertex names a vertex beyond the mesh's vertices";
    }
    for (const MeshBlendShape& shape : shapes)
    {
        // Added in 64 bits: a first vertex of 0xFFFFFFFF plus a count of 2 would wrap to 1 in 32
        // bits and pass.
        if (static_cast<uint64_t>(shape.firstVertex) + shape.vertexCount > vertices.size())
            return "a blend shape's vertex range lies outside the blend-shape vertices";
    }
    for (const MeshBlendShapeChannel& channel : channels)
    {
        // Negatives are rejected before the casts; otherwise index -1 with count 1 would wrap to a
        // sum of 0 and pass.
        if (channel.frameIndex < 0 || channel.frameCount < 0 ||
            static_cast<uint64_t>(channel.frameIndex) + static_cast<uint64_t>(channel.frameCount) > shapes.size())
            return "a blend-shape channel's frames lie outside the blend shapes";
    }
    if (fullWeights.size() != shapes.size())
        return "the blend shapes' full weights do not match the blend shapes";
    return nullptr;
}
