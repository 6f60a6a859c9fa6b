/*
 * Edits a mesh's vertices, indices and submeshes from caller arrays and reads them back. The
 * vertex setters call ReleaseDeviceToken, check the input, bring the storage to the right shape
 * through ResizeVertices and finish with SetChannelsDirty. Indices are 16-bit and share one byte
 * buffer in which the submeshes follow one another, an order that SetIndices and ResizeSubMeshes
 * rely on. Positions and indices guard each other: SetVertices refuses to drop vertices that are
 * still referenced, and SetIndices refuses indices past the vertices it has.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/SimdBox.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const size_t kMaxVertexCount = 65535;
const ColorRGBA32 kWhite(255, 255, 255, 255);

const char kVerticesTooLarge[] = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
const char kVerticesTooSmall[] =
    "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.";
const char kChannelOutOfBounds[] =
    "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";

bool IsLineOrPointTopology(GfxPrimitiveType topology)
{
    return topology == kPrimitiveLines || topology == kPrimitiveLineStrip || topology == kPrimitivePoints;
}

// Area-weighted vertex normals of the triangles.
void CalculateNormals(const StridedIterator<Vector3f>& positions, const uint32_t* triangles, uint32_t vertexCount,
                      size_t triangleCount, const StridedIterator<Vector3f>& normals)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0.0f, 0.0f, 0.0f);
    // The indices are used unchecked, so each one must be below vertexCount.
    for (size_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = triangles[3 * t];
        const uint32_t i1 = triangles[3 * t + 1];
        const uint32_t i2 = triangles[3 * t + 2];
        const Vector3f p0 = positions[i0];
        // The cross product's length is twice the triangle's area, so summing it unnormalized does
        // the weighting: right triangles with both legs 2 and both legs 1 add vectors of length 4
        // and 1.
        const Vector3f normal = Cross(positions[i1] - p0, positions[i2] - p0);
        normals[i0] += normal;
        normals[i1] += normal;
        normals[i2] += normal;
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const float squared = SqrMagnitude(normals[v]);
        // A zero sum, as for a vertex no triangle uses, stays zero instead of being divided by
        // zero into NaN.
        if (squared != 0.0f)
            normals[v] = normals[v] / std::sqrt(squared);
    }
}
}

StreamsLayout Mesh::GetWantedStreamsLayout() const
{
    // Bone weights or blend shapes call for the split layout. The vertices move over only at the
    // next resize or RefreshVertexLayout, not when the weights or shapes change.
    return !m_Skin.empty() || HasBlendShapes() ? kStreamsLayoutSplit : kStreamsLayoutSingle;
}

const ChannelsLayout& Mesh::GetWantedChannelsLayout() const
{
    // A mesh stored quantized comes back from its compressed form as floats, which are kept:
    // the half and byte layouts are for vertex streams stored in them.
    if (GetGraphicsCaps().hasCompressedVertexFormats && m_MeshCompression == 0)
    {
        if (m_StreamCompression == 1)
            return kChannelsLayoutHalf;
        if (m_StreamCompression == 2)
            return kChannelsLayoutByte;
    }
    return kChannelsLayoutUncompressed;
}

namespace
{
// Whether the vertices need another buffer for that count, those channels and that layout.
bool LayoutDiffers(const VertexData& data, uint32_t vertexCount, uint32_t channels, const StreamsLayout& streams,
                   const ChannelsLayout& formats)
{
    return vertexCount != data.GetVertexCount() || channels != data.GetChannelMask() ||
           !data.ConformsToStreamsLayout(streams) || !data.ConformsToChannelsLayout(formats);
}
}

// Touches the storage only when the count, the channels or the wanted layout differ. Returns the
// channels that were not there before, so that the caller can fill them: holding mask 3 and asked
// for 7, it returns 4. Iterators and pointers taken before the call may dangle after it.
uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels)
{
    // The runs go even when the storage stays as it is, so KeepPlacedVertexRuns has to come after
    // the resize.
    m_PlacedVertexRuns.clear();
    const uint32_t current = GetAvailableChannels();
    const StreamsLayout streams = GetWantedStreamsLayout();
    const ChannelsLayout& formats = GetWantedChannelsLayout();
    if (LayoutDiffers(m_VertexData, vertexCount, channels, streams, formats))
    {
        m_VertexData.Resize(vertexCount, channels, streams, formats);
        // A skinned mesh keeps one influence per vertex, and added vertices get zero weights. An
        // empty array stays empty, which is how an unskinned mesh is told apart.
        if (!m_Skin.empty())
            m_Skin.resize_initialized(vertexCount, BoneInfluence{{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}});
    }
    return channels & ~current;
}

void Mesh::ResizeVerticesForOverwrite(uint32_t vertexCount, uint32_t channels)
{
    m_PlacedVertexRuns.clear();
    const StreamsLayout streams = GetWantedStreamsLayout();
    const ChannelsLayout& formats = GetWantedChannelsLayout();
    // Comparing addresses is enough, as GetWantedChannelsLayout returns references to the shared
    // layouts. The packed ones take the ordinary resize.
    if (&formats != &kChannelsLayoutUncompressed)
    {
        ResizeVertices(vertexCount, channels);
        return;
    }
    if (LayoutDiffers(m_VertexData, vertexCount, channels, streams, formats))
    {
        m_VertexData.ResizeForOverwrite(vertexCount, channels, streams, formats);
        if (!m_Skin.empty())
            m_Skin.resize_initialized(vertexCount, BoneInfluence{{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}});
    }
}

void Mesh::RefreshVertexLayout()
{
    // Count and channels are the current ones, so this does work only when the wanted layout has
    // changed.
    ResizeVertices(GetVertexCount(), GetAvailableChannels());
}

void Mesh::KeepPlacedVertexRuns(dynamic_array<PlacedVertexRun>&& runs)
{
    m_PlacedVertexRuns = std::move(runs);
}

dynamic_array<PlacedVertexRun> Mesh::TakePlacedVertexRuns()
{
    // The runs are moved out, so a second call gets none until new ones are kept.
    dynamic_array<PlacedVertexRun> runs(std::move(m_PlacedVertexRuns));
    m_PlacedVertexRuns.clear();
    // Runs past the vertices the mesh holds now were kept for other vertices.
    const uint32_t vertexCount = GetVertexCount();
    // Checking the last run alone relies on the runs being in ascending vertex order: a last run
    // of 20 vertices from 90 ends at 110, and with 100 vertices all runs are dropped. The sum is
    // 64-bit so that it cannot wrap.
    if (!runs.empty() && runs.back().firstVertex + static_cast<uint64_t>(runs.back().vertexCount) > vertexCount)
        runs.clear();
    return runs;
}

void Mesh::EnsureColorChannel(uint32_t requestedChannels)
{
    if ((requestedChannels & ChannelBit(kShaderChannelColor)) == 0 || m_VertexData.HasChannel(kShaderChannelColor))
        return;
    // White is also what GetColors and GetColors32 report for a mesh without colors, so adding the
    // channel does not change what they return.
    ResizeVertices(GetVertexCount(), GetAvailableChannels() | ChannelBit(kShaderChannelColor));
    const StridedIterator<ColorRGBA32> colors = GetColorBegin();
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
        colors[v] = kWhite;
}

void Mesh::FillNewVertices(uint32_t begin, uint32_t end, uint32_t channels)
{
    // The iterators below write whole uncompressed values. In a channel stored in a smaller format
    // such a write would run over the neighbouring data, so those channels are left out.
    const auto fills = [&](int channel) {
        return (channels & ChannelBit(channel)) != 0 && m_VertexData.HasChannel(channel) &&
               m_VertexData.GetChannel(channel).format == kChannelsLayoutUncompressed.channels[channel].format;
    };
    for (uint32_t v = begin; v < end; ++v)
    {
        if (fills(kShaderChannelVertex))
            GetVertexBegin()[v] = Vector3f(0.0f, 0.0f, 0.0f);
        if (fills(kShaderChannelNormal))
            GetNormalBegin()[v] = Vector3f(0.0f, 0.0f, 0.0f);
        if (fills(kShaderChannelColor))
            GetColorBegin()[v] = kWhite;
        if (fills(kShaderChannelTexCoord0))
            GetUvBegin(0)[v] = Vector2f(0.0f, 0.0f);
        // Has to follow the first uv set, whose value for the same vertex it takes over.
        if (fills(kShaderChannelTexCoord1))
            GetUvBegin(1)[v] = m_VertexData.HasChannel(kShaderChannelTexCoord0) ? GetUvBegin(0)[v] : Vector2f(0.0f, 0.0f);
        if (fills(kShaderChannelTangent))
            GetTangentBegin()[v] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Walks the whole index buffer, so it covers the submeshes together. Valid indices end at
// vertexCount - 1: when shrinking to 4 vertices, an index of 4 is already a reference too far.
bool Mesh::IndexBufferReferencesFrom(uint32_t vertexCount) const
{
    const uint16_t* const indices = GetIndexBufferData();
    for (uint32_t i = 0; i < GetTotalIndexCount(); ++i)
    {
        if (indices[i] >= vertexCount)
            return true;
    }
    return false;
}

void Mesh::SetVertices(const Vector3f* positions, size_t count)
{
    // Packed vertex streams cannot be written as plain floats, so the call returns without
    // logging.
    if (m_StreamCompression != 0)
        return;
    ReleaseDeviceToken();
    if (count > kMaxVertexCount)
    {
        ErrorStringWithID(kVerticesTooLarge, GetInstanceID());
        return;
    }
    const uint32_t newCount = static_cast<uint32_t>(count);
    const uint32_t oldCount = GetVertexCount();
    // Tested before the resize, so a refusal leaves the vertices as they were. Growing needs no
    // scan, as indices that were in range stay in range.
    if (newCount < oldCount && IndexBufferReferencesFrom(newCount))
    {
        ErrorStringWithID(kVerticesTooSmall, GetInstanceID());
        return;
    }
    if (newCount != oldCount)
    {
        // The position channel is asked for as well, since a mesh that starts without vertices may
        // not have it yet.
        ResizeVertices(newCount, GetAvailableChannels() | ChannelBit(kShaderChannelVertex));
        // Vertices added in any way get the defaults, so that no stale bytes reach the device.
        FillNewVertices(oldCount, newCount, GetAvailableChannels() & ~ChannelBit(kShaderChannelVertex));
    }
    // Taken after the resize, which may have moved the buffer.
    const StridedIterator<Vector3f> destination = GetVertexBegin();
    for (uint32_t v = 0; v < newCount; ++v)
        destination[v] = positions[v];
    SetChannelsDirty(ChannelBit(kShaderChannelVertex), false);
    // Overwriting the same number of positions keeps the old boxes; a caller who moves vertices
    // that way has to call RecalculateBounds to refresh them.
    if (newCount != oldCount)
        RecalculateBounds();
}

// The shared first half of the setters below. True means that the channel exists with the right
// size, and the caller must now fill it and mark it dirty. False means there is nothing to copy:
// the streams are packed, the count does not match the vertices, or empty input has removed the
// channel, which is then marked dirty here.
template<class T>
bool Mesh::SetChannel(int channel, const T* values, size_t count, const char* name)
{
    if (m_StreamCompression != 0)
        return false;
    ReleaseDeviceToken();
    const uint32_t bit = ChannelBit(channel);
    if (values == nullptr || count == 0)
    {
        ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~bit);
        SetChannelsDirty(bit, false);
        return false;
    }
    if (count != GetVertexCount())
    {
        ErrorStringWithID(FormatString(kChannelOutOfBounds, name).c_str(), GetInstanceID());
        return false;
    }
    ResizeVertices(GetVertexCount(), GetAvailableChannels() | bit);
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, size_t count)
{
    if (!SetChannel(kShaderChannelNormal, normals, count, "normals"))
        return;
    const StridedIterator<Vector3f> destination = GetNormalBegin();
    for (size_t v = 0; v < count; ++v)
        destination[v] = normals[v];
    SetChannelsDirty(ChannelBit(kShaderChannelNormal), false);
}

void Mesh::SetTangents(const Vector4f* tangents, size_t count)
{
    if (!SetChannel(kShaderChannelTangent, tangents, count, "tangents"))
        return;
    const StridedIterator<Vector4f> destination = GetTangentBegin();
    for (size_t v = 0; v < count; ++v)
        destination[v] = tangents[v];
    SetChannelsDirty(ChannelBit(kShaderChannelTangent), false);
}

void Mesh::SetUv(int uvIndex, const Vector2f* uv, size_t count)
{
    // An index other than 0 means the second set.
    const int channel = uvIndex == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1;
    if (!SetChannel(channel, uv, count, uvIndex == 0 ? "uv" : "uv2"))
        return;
    const StridedIterator<Vector2f> destination = GetUvBegin(uvIndex);
    for (size_t v = 0; v < count; ++v)
        destination[v] = uv[v];
    SetChannelsDirty(ChannelBit(channel), false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, size_t count)
{
    if (!SetChannel(kShaderChannelColor, colors, count, "colors"))
        return;
    const StridedIterator<ColorRGBA32> destination = GetColorBegin();
    for (size_t v = 0; v < count; ++v)
        destination[v] = colors[v];
    SetChannelsDirty(ChannelBit(kShaderChannelColor), false);
}

void Mesh::SetColors(const ColorRGBAf* colors, size_t count)
{
    if (!SetChannel(kShaderChannelColor, colors, count, "colors"))
        return;
    const StridedIterator<ColorRGBA32> destination = GetColorBegin();
    // Colors are stored as bytes, so GetColors gives them back in steps of 1/255 and not exactly
    // as they were passed.
    for (size_t v = 0; v < count; ++v)
        destination[v] = ColorToBytes(colors[v]);
    SetChannelsDirty(ChannelBit(kShaderChannelColor), false);
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    const bool present = m_VertexData.HasChannel(kShaderChannelColor);
    const StridedIterator<ColorRGBA32> colors = GetColorBegin();
    // The iterator is read only when the channel is present. The output needs room for one color
    // per vertex.
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
        out[v] = present ? colors[v] : kWhite;
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    const bool present = m_VertexData.HasChannel(kShaderChannelColor);
    const StridedIterator<ColorRGBA32> colors = GetColorBegin();
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        const ColorRGBA32 color = present ? colors[v] : kWhite;
        // Maps bytes to the range 0 to 1: 51 becomes 0.2 and 255 becomes 1.
        out[v] = ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    }
}

void Mesh::CopyPositions(Vector3f* out) const
{
    const bool present = m_VertexData.HasChannel(kShaderChannelVertex);
    const StridedIterator<Vector3f> positions = GetVertexBegin();
    // A mesh without positions gives zeros, so the caller's array is filled for each vertex either
    // way.
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
        out[v] = present ? positions[v] : Vector3f(0.0f, 0.0f, 0.0f);
}

void Mesh::CopyUv(int uvIndex, Vector2f* out) const
{
    const int channel = uvIndex == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1;
    const uint32_t vertexCount = GetVertexCount();
    if (!m_VertexData.HasChannel(channel))
    {
        std::fill(out, out + vertexCount, Vector2f(0.0f, 0.0f));
        return;
    }
    // A channel stored as binary16 is read as floats.
    VertexData converted;
    const VertexData* from = &m_VertexData;
    if (m_VertexData.GetChannel(channel).format != kChannelFormatFloat)
    {
        // Only the requested channel is unpacked, into a temporary, and the mesh itself stays
        // packed. The temporary is declared outside this block because the iterator below reads
        // from it.
        converted.Resize(vertexCount, ChannelBit(channel), kStreamsLayoutSingle, kChannelsLayoutUncompressed);
        VertexData::CopyChannels(vertexCount, ChannelBit(channel), m_VertexData, converted);
        from = &converted;
    }
    const StridedIterator<Vector2f> uv = from->GetUVIterator(channel);
    for (uint32_t v = 0; v < vertexCount; ++v)
        out[v] = uv[v];
}

// Replaces one submesh's range in the shared index buffer and shifts the ranges behind it. The
// checks come before the first change, so a refused call leaves the indices as they were. With
// kIndicesOnlySizeRange no indices are read and the pointer may be null: the range is only
// resized, its remaining indices stay and added ones are zero.
bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology, int options)
{
    ReleaseDeviceToken();
    const bool onlySize = (options & kIndicesOnlySizeRange) != 0;
    const bool sixteenBit = (options & kIndices16Bit) != 0;
    if (indices == nullptr && count != 0 && !onlySize)
    {
        ErrorStringWithID("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringWithID("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringWithID("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", GetInstanceID());
        return false;
    }
    // Both widths come back as 32-bit values, so the range check sees the full index. Narrowed
    // first, 65536 would turn into 0 and pass.
    const auto indexAt = [&](uint32_t i) {
        return sixteenBit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
    };
    if (!onlySize)
    {
        const uint32_t vertexCount = GetVertexCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (indexAt(i) >= vertexCount)
            {
                ErrorStringWithID("Failed setting triangles. Some indices are referencing out of bounds vertices.", GetInstanceID());
                return false;
            }
        }
    }

    SubMesh& target = m_SubMeshes[subMesh];
    const size_t rangeStart = target.firstByte;
    const size_t oldBytes = 2 * static_cast<size_t>(target.indexCount);
    const size_t newBytes = 2 * static_cast<size_t>(count);
    const size_t oldSize = m_IndexBuffer.size();
    // The bytes behind the range, which have to move. In a 40-byte buffer a range at byte 12 with
    // 6 indices leaves a tail of 16; setting 9 indices moves that tail from byte 24 to 30 and
    // grows the buffer to 46.
    const size_t tail = oldSize - rangeStart - oldBytes;
    if (newBytes > oldBytes)
    {
        // Growing resizes before the move and shrinking after it, so the tail lies inside the
        // buffer both times. The data pointer is taken after this resize, which may reallocate,
        // and memmove is needed because the old and new places can overlap.
        m_IndexBuffer.resize_uninitialized(oldSize + newBytes - oldBytes);
        uint8_t* const data = m_IndexBuffer.data();
        std::memmove(data + rangeStart + newBytes, data + rangeStart + oldBytes, tail);
        // Clears the gap, so that a call that only sets the size leaves no uninitialized indices
        // behind.
        std::memset(data + rangeStart + oldBytes, 0, newBytes - oldBytes);
    }
    else if (newBytes < oldBytes)
    {
        uint8_t* const data = m_IndexBuffer.data();
        std::memmove(data + rangeStart + newBytes, data + rangeStart + oldBytes, tail);
        m_IndexBuffer.resize_uninitialized(oldSize - (oldBytes - newBytes));
    }
    target.indexCount = count;
    target.topology = topology;
    // Each later start is derived from the submesh before it, which is right only while the
    // submeshes lie back to back in array order.
    for (size_t i = subMesh + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + 2 * m_SubMeshes[i - 1].indexCount;
    if (!onlySize)
    {
        uint16_t* const destination = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + rangeStart);
        for (uint32_t i = 0; i < count; ++i)
            destination[i] = static_cast<uint16_t>(indexAt(i));
    }

    // Without a scan the submesh claims all vertices and takes the mesh's box as it stands, so
    // that box should be up to date before the call.
    if ((options & kIndicesDontScan) != 0)
    {
        target.firstVertex = 0;
        target.vertexCount = GetVertexCount();
        target.localAABB = m_LocalAABB;
    }
    else
    {
        RecalculateSubMeshVertexRange(subMesh);
        RecalculateSubMeshBounds(subMesh);
        NotifyBoundsChanged();
    }
    if ((options & kIndicesMarkCollisionStale) != 0)
        MarkCollisionStale();
    SetChannelsDirty(0, true);
    return true;
}

namespace
{
// Appends without clearing, which lets GetTriangles gather several submeshes into one list. A
// submesh without indices counts as success; a bad submesh index or a line or point topology is
// logged and returns false.
bool AppendSubMeshTriangles(const Mesh& mesh, uint32_t subMesh, dynamic_array<uint32_t>& triangles)
{
    if (subMesh >= mesh.GetSubMeshCount())
    {
        ErrorStringWithID("Failed getting triangles. Submesh index is out of bounds.", mesh.GetInstanceID());
        return false;
    }
    const SubMesh& range = mesh.GetSubMesh(subMesh);
    const uint16_t* const indices = mesh.GetSubMeshBuffer(subMesh);
    if (IsLineOrPointTopology(range.GetTopology()))
    {
        ErrorStringWithID("Failed getting triangles. Submesh topology is lines or points.", mesh.GetInstanceID());
        return false;
    }
    if (indices == nullptr)
        return true;
    switch (range.topology)
    {
    case kPrimitiveTriangles:
        for (uint32_t i = 0; i < range.indexCount; ++i)
            triangles.push_back(indices[i]);
        break;
    case kPrimitiveTriangleStrip:
        AppendStripTriangles(indices, range.indexCount, triangles);
        break;
    case kPrimitiveQuads:
        // Each quad is split along the diagonal from its first to its third corner. An incomplete
        // quad at the end is ignored: 10 indices give two quads, hence 12 triangle indices, and
        // the last 2 are dropped.
        for (uint32_t q = 0; q + 3 < range.indexCount; q += 4)
        {
            const uint32_t quad[6] = {indices[q], indices[q + 1], indices[q + 2], indices[q], indices[q + 2], indices[q + 3]};
            triangles.append(quad, 6);
        }
        break;
    default:
        break;
    }
    return true;
}
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& triangles, uint32_t subMesh) const
{
    triangles.clear();
    AppendSubMeshTriangles(*this, subMesh, triangles);
}

// A line or point submesh is logged and left out, while the triangles of the others are still
// collected in submesh order.
void Mesh::GetTriangles(dynamic_array<uint32_t>& triangles) const
{
    triangles.clear();
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        AppendSubMeshTriangles(*this, subMesh, triangles);
}

// Gives the indices as stored, whatever the topology, so strips and quads are not turned into
// triangles here.
void Mesh::GetIndices(dynamic_array<uint32_t>& indices, uint32_t subMesh) const
{
    indices.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringWithID("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const uint16_t* const source = GetSubMeshBuffer(subMesh);
    if (source == nullptr)
        return;
    for (uint32_t i = 0; i < m_SubMeshes[subMesh].indexCount; ++i)
        indices.push_back(source[i]);
}

// The index counts through the triangles of the whole mesh, not of one submesh. The full list is
// rebuilt on each call, so a loop over many triangles is better served by GetTriangles.
bool Mesh::GetTriangle(uint32_t index, uint32_t out[3]) const
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    GetTriangles(triangles);
    // With 12 indices, triangle 3 needs index 11 and passes, while 4 needs 14 and fails. In 32
    // bits, 1431655766 * 3 would wrap to 2 and could pass.
    if (static_cast<uint64_t>(index) * 3 + 2 >= triangles.size())
        return false;
    std::copy(triangles.begin() + index * 3, triangles.begin() + index * 3 + 3, out);
    return true;
}

const uint16_t* Mesh::GetIndexBufferData() const
{
    return m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
}

const uint16_t* Mesh::GetSubMeshBuffer(uint32_t subMesh) const
{
    // An empty last submesh starts at the very end of the buffer, where there is nothing to point
    // at. Callers take null to mean no indices.
    if (m_IndexBuffer.empty() || subMesh >= GetSubMeshCount() || m_SubMeshes[subMesh].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

uint32_t Mesh::GetPrimitiveCount() const
{
    // The leading :: in the loop picks the free function; the plain name would find this member,
    // which takes no arguments.
    uint32_t primitives = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        primitives += static_cast<uint32_t>(::GetPrimitiveCount(static_cast<int>(subMesh.indexCount), subMesh.GetTopology()));
    return primitives;
}

void Mesh::SetSubMeshCount(uint32_t count)
{
    const uint32_t current = GetSubMeshCount();
    ResizeSubMeshes(count);
    if (count > current)
        RecalculateBounds();
}

void Mesh::ResizeSubMeshes(uint32_t count)
{
    const uint32_t current = GetSubMeshCount();
    if (count == current)
        return;
    ReleaseDeviceToken();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    }
    else if (count < current)
    {
        // Cuts the buffer where the first removed submesh starts, which keeps the indices of the
        // remaining ones whole. The minimum prevents a start past the end from growing the buffer.
        m_IndexBuffer.resize_uninitialized(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize_uninitialized(count);
    }
    else
    {
        SubMesh added;
        // New submeshes all start at the current end of the indices. Once SetIndices fills one of
        // them, it moves the starts of those behind it.
        added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
        m_SubMeshes.reserve(count);
        m_SubMeshes.resize_initialized(count, added);
    }
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::RecalculateBounds()
{
    // The corners start inverted, so the first position replaces both.
    Vector3f lowest = Vector3f::infinityVec;
    Vector3f highest = -Vector3f::infinityVec;
    const uint32_t vertexCount = GetVertexCount();
    const bool hasPositions = m_VertexData.HasChannel(kShaderChannelVertex);
    const StridedIterator<Vector3f> positions = GetVertexBegin();
    if (hasPositions)
    {
        // Each position is read as four floats, which the vertex buffer's 16 spare bytes past its
        // data keep inside it.
        const SimdBox box =
            BoxOfPositions(positions.GetPointer(), static_cast<size_t>(positions.GetStride()), vertexCount);
        lowest = box.Lowest();
        highest = box.Highest();
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            if (shapeVertex.index < vertexCount)
            {
                // Each shape offset is applied alone and in full to the base position: a vertex at
                // x = 1 with offsets 3 and -2 from two shapes stretches the box from -1 to 4. Sums
                // of several shapes are not covered.
                const Vector3f moved = positions[shapeVertex.index] + shapeVertex.vertex;
                lowest = Min(lowest, moved);
                highest = Max(highest, moved);
            }
        }
    }
    // Without positions the corners are still inverted infinities, so an empty box at zero is
    // stored instead.
    m_LocalAABB = vertexCount != 0 && hasPositions ? AABB(MinMaxAABB(lowest, highest)) : AABB::zero;
    // The submesh boxes cover the base positions only, without the shape offsets included above.
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        RecalculateSubMeshBounds(subMesh);
    NotifyBoundsChanged();
}

void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& range = m_SubMeshes[subMesh];
    const uint16_t* const indices = GetSubMeshBuffer(subMesh);
    // The corners grow in locals, which stay in registers; an empty box to begin with.
    Vector3f lowest = Vector3f::infinityVec;
    Vector3f highest = -Vector3f::infinityVec;
    bool any = false;
    if (indices != nullptr && m_VertexData.HasChannel(kShaderChannelVertex))
    {
        const StridedIterator<Vector3f> positions = GetVertexBegin();
        const uint32_t vertexCount = GetVertexCount();
        const uint32_t indexCount = range.indexCount;
        for (uint32_t i = 0; i < indexCount; ++i)
        {
            // Indices past the vertices are skipped rather than read. If none is left, the flag
            // stays false and the box becomes zero instead of infinite.
            if (indices[i] >= vertexCount)
                continue;
            lowest = Min(lowest, positions[indices[i]]);
            highest = Max(highest, positions[indices[i]]);
            any = true;
        }
    }
    range.localAABB = any ? AABB(MinMaxAABB(lowest, highest)) : AABB::zero;
}

void Mesh::RecalculateSubMeshVertexRange(uint32_t subMesh)
{
    SubMesh& range = m_SubMeshes[subMesh];
    const uint16_t* const indices = GetSubMeshBuffer(subMesh);
    if (indices == nullptr || range.indexCount == 0)
    {
        range.firstVertex = 0;
        range.vertexCount = 0;
        return;
    }
    // The range spans from the lowest to the highest index, with unused vertices in between
    // counted: indices 7, 4 and 9 give first vertex 4 and a count of 6.
    const auto [lowest, highest] = std::minmax_element(indices, indices + range.indexCount);
    range.firstVertex = *lowest;
    range.vertexCount = static_cast<uint32_t>(*highest) - *lowest + 1;
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    ReleaseDeviceToken();
    const uint32_t vertexCount = GetVertexCount();
    if (vertexCount != 0 && m_VertexData.HasChannel(kShaderChannelVertex))
    {
        // Adds the normal channel if it is missing. It has to come before the iterators are taken
        // below, as it may move the buffer.
        ResizeVertices(vertexCount, GetAvailableChannels() | ChannelBit(kShaderChannelNormal));
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        GetTriangles(triangles);
        CalculateNormals(GetVertexBegin(), triangles.data(), vertexCount, triangles.size() / 3, GetNormalBegin());
    }
    SetChannelsDirty(ChannelBit(kShaderChannelNormal), false);
}

void Mesh::Clear(bool keepVertexLayout)
{
    ReleaseDeviceToken();
    // Read before the data goes, so that the channels being removed can still be marked dirty at
    // the end.
    const uint32_t previousChannels = GetAvailableChannels();
    m_SubMeshes.clear();
    // One default submesh remains, so SetIndices can be called for submesh 0 right after clearing.
    m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    // Emptied before the resize, so that ResizeVertices has no weights to adjust and does not
    // choose the split layout on their account.
    m_Skin.clear();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, previousChannels);
        else
            m_VertexData.Clear();
    }
    DropSkinningCaches();
    SetChannelsDirty(previousChannels, true);
}

// Writes the source's vertices, moved by the matrix, into this mesh. The source may be this mesh
// itself: its skin, indices and submeshes then stay in place and only the vertex data is
// rewritten.
void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    ReleaseDeviceToken();
    const uint32_t vertexCount = source.GetVertexCount();
    const uint32_t channels = source.GetAvailableChannels();
    // The bone weights first, so that the layout is the one they need.
    if (&source != this)
        m_Skin = source.m_Skin;
    ResizeVertices(vertexCount, channels);

    // The source read as floats whatever layout it is stored in.
    VertexData converted;
    const VertexData* from = &source.m_VertexData;
    if (!from->ConformsToChannelsLayout(kChannelsLayoutUncompressed))
    {
        converted.Resize(vertexCount, channels, kStreamsLayoutSingle, kChannelsLayoutUncompressed);
        VertexData::CopyChannels(vertexCount, channels, source.m_VertexData, converted);
        from = &converted;
    }
    // These channels do not depend on the matrix and are copied as they are; positions, normals
    // and tangents are written by the loops below.
    const uint32_t copied = channels & (ChannelBit(kShaderChannelColor) | ChannelBit(kShaderChannelTexCoord0) |
                                        ChannelBit(kShaderChannelTexCoord1));
    // When a mesh already stored as floats transforms itself, its colors and uvs are in place and
    // need no copy.
    if (from != &m_VertexData)
        VertexData::CopyChannels(vertexCount, copied, *from, m_VertexData);

    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With x scaled
    // by 2, the normal (1, 1, 0) becomes (0.5, 1, 0), about (0.45, 0.89, 0) once normalized.
    Matrix3x3f normalMatrix = Matrix3x3f::FromMatrix4x4(matrix);
    normalMatrix.InvertTranspose();
    const auto transformDirection = [&normalMatrix](const Vector3f& direction) {
        const Vector3f transformed = normalMatrix.MultiplyVector3(direction);
        const float length = Magnitude(transformed);
        // A direction that comes out almost without length becomes zero, which avoids dividing by
        // a tiny number.
        return length > 1e-5f ? transformed / length : Vector3f(0.0f, 0.0f, 0.0f);
    };
    if ((channels & ChannelBit(kShaderChannelVertex)) != 0)
    {
        const StridedIterator<Vector3f> in = from->GetVector3Iterator(kShaderChannelVertex);
        const StridedIterator<Vector3f> out = GetVertexBegin();
        // Each vertex depends only on its own input, so reading and writing the same buffer works
        // when the mesh transforms itself.
        for (uint32_t v = 0; v < vertexCount; ++v)
            out[v] = matrix.MultiplyPoint3(in[v]);
    }
    if ((channels & ChannelBit(kShaderChannelNormal)) != 0)
    {
        const StridedIterator<Vector3f> in = from->GetVector3Iterator(kShaderChannelNormal);
        const StridedIterator<Vector3f> out = GetNormalBegin();
        for (uint32_t v = 0; v < vertexCount; ++v)
            out[v] = transformDirection(in[v]);
    }
    if ((channels & ChannelBit(kShaderChannelTangent)) != 0)
    {
        const StridedIterator<Vector4f> in = from->GetTangentIterator();
        const StridedIterator<Vector4f> out = GetTangentBegin();
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            const Vector4f tangent = in[v];
            // Only the direction is transformed; w is carried over as stored.
            out[v] = Vector4f(transformDirection(Vector3f(tangent.x, tangent.y, tangent.z)), tangent.w);
        }
    }
    if (&source != this)
    {
        m_IndexBuffer = source.m_IndexBuffer;
        m_SubMeshes = source.m_SubMeshes;
        m_LocalAABB = source.m_LocalAABB;
    }
    SetChannelsDirty(channels, true);
    DropSkinningCaches();
}
