#pragma once

#include "Runtime/Mesh/PackedBitVector.h"

class Mesh;

// A mesh stored quantised in place of its vertex data, index buffer and bone weights.
struct CompressedMesh
{
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    bool IsEmpty() const { return m_Vertices.GetNumItems() == 0 && m_Triangles.GetNumItems() == 0; }

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

template<>
struct SerializeTraits<CompressedMesh> : MeshRecordSerializeTraits<CompressedMesh, 11 * 12, false> {};

// Quantises the mesh at level 1, 2 or 3 (higher levels as 3): positions in 20 / 16 / 10 bits,
// uv in 16 / 10 / 8 bits plus what their range needs, normal and tangent x and y in 8 / 8 / 6
// bits with the signs of z (and of the tangent's w), colours and indices as integers, and bone
// weights in 31sts with their bone indices.
void CompressMesh(CompressedMesh& compressed, const Mesh& mesh, int level);

// Restores vertices, uv, bind poses, normals, tangents, colours, bone weights and indices into
// the mesh, as floats. Packed vectors whose bit size or bytes do not hold their items (or that
// claim more zero-bit items than any mesh needs), and channels whose item counts do not fit the
// vertex count, are left out with an error naming the mesh.
void DecompressMesh(const CompressedMesh& compressed, Mesh& mesh);
