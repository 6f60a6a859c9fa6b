#pragma once

#include <cstdint>

#include "Runtime/Geometry/NewDeleteBuffer.h"

// Faces of an indexed triangle list linked to their neighbours across shared edges.
// Edge k of a face: 0 = {A, B}, 1 = {A, C}, 2 = {B, C}.
class TriangleAdjacency
{
public:
    static constexpr uint32_t kNoLink = 0xFFFFFFFFu;
    static constexpr uint32_t kLinkFaceMask = 0x3FFFFFFFu;
    static constexpr uint8_t kNoEdge = 255;

    // Link k: the neighbour across edge k in the low 30 bits, the neighbour's own number for that
    // edge in the top 2 bits; kNoLink when there is none.
    struct Face
    {
        uint32_t vertices[3];
        uint32_t links[3];
    };

    // Builds the faces of faceCount triangles from the 16-bit indices, or the 32-bit ones when
    // those are null, and links them. False when an allocation fails, the face count does not fit
    // in a link, or an edge is shared by three or more faces.
    bool Init(const uint16_t* indices16, const uint32_t* indices32, uint32_t faceCount);
    void Release();

    uint32_t GetFaceCount() const { return m_FaceCount; }
    const Face& GetFace(uint32_t index) const { return m_Faces[index]; }

    static uint8_t FindEdge(const Face& face, uint32_t a, uint32_t b);
    // Whether a is followed by b in the face's winding (b by a when reversed): A -> B gives 0,
    // C -> A 1, B -> C 2; kNoEdge when neither.
    static uint8_t FindDirectedEdge(const Face& face, uint32_t a, uint32_t b, bool reversed);
    // The reference of the face that is neither a nor b; all bits set when {a, b} is no edge of it.
    static uint32_t OppositeVertex(const Face& face, uint32_t a, uint32_t b);

private:
    struct EdgeRecord
    {
        uint32_t smaller;
        uint32_t larger;
        uint32_t face;
    };

    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddEdge(uint32_t a, uint32_t b);
    bool CreateDatabase();
    bool UpdateLink(uint32_t faceA, uint32_t faceB, uint32_t smaller, uint32_t larger);

    uint32_t m_EdgeCount = 0;
    uint32_t m_AddedFaceCount = 0;
    NewDeleteBuffer<EdgeRecord> m_Edges;
    uint32_t m_FaceCount = 0;
    NewDeleteBuffer<Face> m_Faces;
};
