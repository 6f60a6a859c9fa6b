/*
 * Grows triangle strips over the face adjacency and joins them into one. Init must succeed before
 * Compute, which sorts the faces by neighbour count and calls ComputeStrip on the next free face
 * until every face is placed. ComputeStrip tries three start edges, using TrackStrip to walk both
 * ways from the face, and appends the longest result. ConnectAllStrips then copies the separate
 * strips into the joined one. m_Tags ties the steps together: it keeps a face from entering two
 * strips, or one strip twice.
 */
#include "Runtime/Geometry/TriangleStripifier.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Geometry/RadixSorter.h"

namespace
{
constexpr size_t kFirstChunkBytes = 4096;
constexpr uint8_t kTried = 1;
constexpr uint8_t kPlaced = 2;
}

bool TriangleStripifier::Init(const StripifierCreateInfo& info)
{
    Release();
    m_Initialized = m_Adjacency.Init(info.indices16, info.indices32, info.faceCount);
    return m_Initialized;
}

void TriangleStripifier::Release()
{
    m_JoinedStrip.Destroy();
    m_StripIndices.Destroy();
    m_StripLengths.Destroy();
    m_Tags.Free();
    m_Adjacency.Release();
    m_Initialized = false;
    m_StripCount = 0;
    m_TotalLength = 0;
}

// A strip over n faces has n + 2 indices, and ComputeStrip may put one more in front, so n + 3
// must fit.
bool TriangleStripifier::Attempts::Allocate(uint32_t faceCount)
{
    for (int i = 0; i < 3; ++i)
        if (!strips[i].Allocate(size_t(faceCount) + 5) || !faces[i].Allocate(size_t(faceCount) + 2))
            return false;
    return true;
}

bool TriangleStripifier::Compute(StripifierResult& result)
{
    if (!m_Initialized)
        return false;
    const uint32_t faceCount = m_Adjacency.GetFaceCount();
    m_StripCount = 0;
    if (!m_StripLengths.Init(kFirstChunkBytes) || !m_StripIndices.Init(kFirstChunkBytes) || !m_Tags.Allocate(faceCount))
        return false;
    if (faceCount != 0)
        std::memset(m_Tags.data(), 0, faceCount);

    // Start faces are taken least connected first; equal connectivity keeps face order.
    NewDeleteBuffer<uint32_t> connectivity;
    if (!connectivity.Allocate(faceCount))
        return false;
    for (uint32_t face = 0; face < faceCount; ++face)
    {
        const uint32_t* links = m_Adjacency.GetFace(face).links;
        connectivity[face] = (links[0] != TriangleAdjacency::kNoLink) + (links[1] != TriangleAdjacency::kNoLink) +
                             (links[2] != TriangleAdjacency::kNoLink);
    }
    RadixSorter sorter;
    if (!sorter.Sort(connectivity.data(), faceCount, true))
        return false;
    const uint32_t* order = sorter.GetRanks();

    Attempts attempts;
    if (faceCount != 0 && !attempts.Allocate(faceCount))
        return false;
    uint32_t facesUsed = 0;
    // Tags read here are 0 or kPlaced, since ComputeStrip clears its trial marks. Placed faces
    // stay placed, so next need not go back, and a strip covers at least its start face, so the
    // loop ends.
    for (uint32_t next = 0; facesUsed < faceCount; ++m_StripCount)
    {
        while (m_Tags[order[next]] != 0)
            ++next;
        const uint32_t faces = ComputeStrip(order[next], attempts);
        if (faces == 0)
            return false;
        facesUsed += faces;
    }
    m_Tags.Free();

    result.stripCount = m_StripCount;
    result.stripLengths = m_StripLengths.Collapse(nullptr);
    result.stripIndices = m_StripIndices.Collapse(nullptr);
    if (m_StripCount != 0 && (result.stripLengths == nullptr || result.stripIndices == nullptr))
        return false;
    return ConnectAllStrips(result);
}

uint32_t TriangleStripifier::ComputeStrip(uint32_t startFace, Attempts& attempts)
{
    const uint32_t* v = m_Adjacency.GetFace(startFace).vertices;
    const uint32_t starts[3][2] = {{v[0], v[1]}, {v[2], v[0]}, {v[1], v[2]}};

    uint32_t lengths[3], firstLengths[3];
    for (int k = 0; k < 3; ++k)
    {
        uint32_t* strip = attempts.strips[k].data();
        uint32_t* faces = attempts.faces[k].data();
        const uint32_t forward = TrackStrip(startFace, starts[k][0], starts[k][1], 0, strip, faces);
        // Reversing lets the second walk extend the other end. A B C D becomes D C B A; the
        // backward walk starts at C B, finds A again and goes on from there. Those three indices
        // are rewritten with the same values, hence the 3 taken off the sum.
        std::reverse(strip, strip + forward);
        std::reverse(faces, faces + forward - 2);
        const uint32_t backward =
            TrackStrip(startFace, strip[forward - 3], strip[forward - 2], 1, strip + forward - 3, faces + forward - 3);
        lengths[k] = forward + backward - 3;
        firstLengths[k] = forward;
        // Every attempt starts from the faces already placed.
        for (uint32_t i = 0; i < lengths[k] - 2; ++i)
            m_Tags[faces[i]] = 0;
    }
    int best = 0;
    // Strictly greater, so a tie keeps the earlier start edge.
    for (int k = 1; k < 3; ++k)
        if (lengths[k] > lengths[best])
            best = k;

    uint32_t* strip = attempts.strips[best].data();
    const uint32_t* faces = attempts.faces[best].data();
    const uint32_t faceTotal = lengths[best] - 2;
    for (uint32_t i = 0; i < faceTotal; ++i)
        m_Tags[faces[i]] = kPlaced;

    // The start face was walked backwards: make the strip begin with the winding of the list.
    uint32_t length = lengths[best];
    // The start face sits at index firstLengths - 3 with its vertices in reverse order. An odd
    // first length makes that index even, where a strip draws the vertices as stored, so the
    // winding has to be turned.
    if ((firstLengths[best] & 1) != 0)
    {
        if (length == 3 || length == 4)
        {
            // Swapping the middle turns both triangles: p q r s draws (p, q, r) and (r, q, s),
            // while p r q s draws (p, r, q) and (q, r, s).
            std::swap(strip[1], strip[2]);
        }
        else
        {
            std::reverse(strip, strip + length);
            // Reversal turns the winding when length is odd. At an even length, such as 6, it does
            // not, so the first index is repeated to shift the triangles by one place.
            if (((length - firstLengths[best]) & 1) != 0)
            {
                std::memmove(strip + 1, strip, length * sizeof(uint32_t));
                ++length;
            }
        }
    }

    for (uint32_t i = 0; i < length; ++i)
        if (!m_StripIndices.Append(strip[i]))
            return 0;
    if (!m_StripLengths.Append(length))
        return 0;
    return faceTotal;
}

uint32_t TriangleStripifier::TrackStrip(uint32_t face, uint32_t oldest, uint32_t middle, uint32_t pass, uint32_t* strip,
                                        uint32_t* faces)
{
    strip[0] = oldest;
    strip[1] = middle;
    uint32_t length = 2;
    uint32_t faceCount = 0;
    uint32_t parity = pass;
    for (;;)
    {
        const TriangleAdjacency::Face& current = m_Adjacency.GetFace(face);
        const uint32_t newest = TriangleAdjacency::OppositeVertex(current, oldest, middle);
        strip[length++] = newest;
        faces[faceCount++] = face;
        m_Tags[face] = kTried;
        parity ^= 1;

        const uint8_t edge = TriangleAdjacency::FindEdge(current, middle, newest);
        if (edge == TriangleAdjacency::kNoEdge || current.links[edge] == TriangleAdjacency::kNoLink)
            break;
        const uint32_t neighbour = current.links[edge] & TriangleAdjacency::kLinkFaceMask;
        // The neighbour must run along the edge the way the strip will draw it. After face (0, 1,
        // 2) parity is 1, so 2 then 1 is wanted: (2, 1, 3) continues the strip as 0 1 2 3, while
        // (1, 2, 3) ends it.
        if (m_Tags[neighbour] != 0 ||
            TriangleAdjacency::FindDirectedEdge(m_Adjacency.GetFace(neighbour), middle, newest, parity != 0) ==
                TriangleAdjacency::kNoEdge)
            break;
        oldest = middle;
        middle = newest;
        face = neighbour;
    }
    return length;
}

bool TriangleStripifier::ConnectAllStrips(StripifierResult& result)
{
    if (!m_JoinedStrip.Init(kFirstChunkBytes))
        return false;
    m_TotalLength = 0;
    const uint32_t* strip = result.stripIndices;
    for (uint32_t s = 0; s < result.stripCount; ++s)
    {
        const uint32_t fullLength = result.stripLengths[s];
        const uint32_t* first = strip;
        uint32_t length = fullLength;
        if (s != 0)
        {
            // Strips lie back to back in the array, so strip[-1] is the last index of the previous
            // one. The two repeats give triangles without area.
            if (!m_JoinedStrip.Append(strip[-1]) || !m_JoinedStrip.Append(first[0]))
                return false;
            m_TotalLength += 2;
            // A strip's even places must stay even to keep its winding. Joining 0 1 2 and 5 6 7
            // gives length 5 after the repeats, so a further 5 is added and the strip starts at
            // place 6; a strip with a doubled first index drops one instead.
            if ((m_TotalLength & 1) != 0)
            {
                if (length > 1 && first[1] == first[0])
                {
                    ++first;
                    --length;
                }
                else
                {
                    if (!m_JoinedStrip.Append(first[0]))
                        return false;
                    ++m_TotalLength;
                }
            }
        }
        for (uint32_t i = 0; i < length; ++i)
            if (!m_JoinedStrip.Append(first[i]))
                return false;
        m_TotalLength += length;
        strip += fullLength;
    }

    result.stripCount = 1;
    result.stripLengths = &m_TotalLength;
    result.stripIndices = m_JoinedStrip.Collapse(nullptr);
    return m_TotalLength == 0 || result.stripIndices != nullptr;
}
