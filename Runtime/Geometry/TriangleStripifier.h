#pragma once

#include <cstdint>

#include "Runtime/Geometry/ChunkedUIntList.h"
#include "Runtime/Geometry/NewDeleteBuffer.h"
#include "Runtime/Geometry/TriangleAdjacency.h"

// Three indices per face; the 16-bit array is used when given, else the 32-bit one.
struct StripifierCreateInfo
{
    uint32_t faceCount;
    const uint32_t* indices32;
    const uint16_t* indices16;
};

// The arrays belong to the stripifier and live until it is released or computes again.
struct StripifierResult
{
    uint32_t stripCount;
    const uint32_t* stripLengths;
    const uint32_t* stripIndices;
};

// Turns an indexed triangle list into one triangle strip that draws the same triangles with the
// same winding: strips grown greedily from the least connected faces, joined by repeated indices.
class TriangleStripifier
{
public:
    TriangleStripifier() = default;
    ~TriangleStripifier() { Release(); }
    TriangleStripifier(const TriangleStripifier&) = delete;
    TriangleStripifier& operator=(const TriangleStripifier&) = delete;

    // Builds the face adjacency; false when an allocation fails or an edge has three faces.
    bool Init(const StripifierCreateInfo& info);
    // Exactly one strip; false before a successful Init or when an allocation fails.
    bool Compute(StripifierResult& result);
    void Release();

private:
    // Buffers of the three start-edge attempts, sized once per computation.
    struct Attempts
    {
        NewDeleteBuffer<uint32_t> strips[3];
        NewDeleteBuffer<uint32_t> faces[3];
        bool Allocate(uint32_t faceCount);
    };

    // Appends the best strip from the start face; the number of faces it covers, 0 on failure.
    uint32_t ComputeStrip(uint32_t startFace, Attempts& attempts);
    // Walks from the face across edge {oldest, middle} while the next face follows in the strip;
    // marks the faces it passes as tried. The strip length.
    uint32_t TrackStrip(uint32_t face, uint32_t oldest, uint32_t middle, uint32_t pass, uint32_t* strip,
                        uint32_t* faces);
    bool ConnectAllStrips(StripifierResult& result);

    TriangleAdjacency m_Adjacency;
    bool m_Initialized = false;
    // Per face: 0 free, kTried while an attempt walks over it, kPlaced once in a strip.
    NewDeleteBuffer<uint8_t> m_Tags;
    uint32_t m_StripCount = 0;
    ChunkedUIntList m_StripLengths;
    ChunkedUIntList m_StripIndices;
    uint32_t m_TotalLength = 0;
    ChunkedUIntList m_JoinedStrip;
};
