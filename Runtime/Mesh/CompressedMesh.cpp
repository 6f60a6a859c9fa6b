/*
 * Packs a mesh's vertex channels, indices and bone weights into quantised bit vectors and unpacks
 * such vectors into a mesh. Compression copies the vertices to plain floats and packs each channel
 * it handles with bit counts set by the level; normals and tangents keep x, y and the sign of z.
 * Decompression takes the vertex count from the positions, settles which channels are usable,
 * sizes the vertex data for them and then fills it. A damaged part is reported and left out while
 * the rest is still unpacked. The two bone-weight functions must share the same stopping rules,
 * since no per-vertex counts are stored.
 */
#include "Runtime/Mesh/CompressedMesh.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Bits per packed float component; tangents use the normals' count.
struct LevelBits
{
    int vertices;
    int uv;
    int normals;
};

// One row for each level from 1 to 3: a position component takes 20, 16 or 10 bits.
const LevelBits kLevelBits[3] = {{20, 16, 8}, {16, 10, 8}, {10, 8, 6}};
// The quantised value of a full weight. Reaching this sum ends a vertex's items, so packing and
// unpacking must use the same number.
const uint32_t kWeightSteps = 31;
// Items of zero bits take no bytes, so no data bounds how many a vector claims: it may claim as
// many as the largest mesh 16-bit indices address needs in any part (four uv items per vertex).
const uint32_t kMaxItemsWithoutBits = 4u * 65536u;

// The mesh's channels as floats in one stream, whatever the layout they are stored in.
class FloatVertices
{
public:
    explicit FloatVertices(const VertexData& source)
    {
        m_Data.Resize(source.GetVertexCount(), source.GetChannelMask(), kStreamsLayoutSingle, kChannelsLayoutUncompressed);
        if (source.GetDataPtr() != nullptr)
            VertexData::CopyChannels(source.GetVertexCount(), source.GetChannelMask(), source, m_Data);
    }

    const VertexData& Get() const { return m_Data; }

private:
    VertexData m_Data;
};

// Meant for uncompressed channels, where an element is a run of floats; the caller passes the
// iterator's stride along to reach the next element.
template<class Iterator>
const float* FirstFloat(const Iterator& iterator)
{
    return reinterpret_cast<const float*>(iterator.GetPointer());
}

// Writes one to three weights and one to four bone indices per vertex. Weights 0.4, 0.3, 0.2 and
// 0.1 become 12, 9 and 6 with four bone indices; the fourth weight is left to be derived as 31 -
// 27 = 4.
void CompressBoneWeights(const dynamic_array<BoneInfluence>& skin, CompressedMesh& compressed)
{
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    weights.reserve(skin.size() * 2);
    bones.reserve(skin.size() * 2);
    for (const BoneInfluence& influence : skin)
    {
        int last = 0;
        for (int j = 1; j < 4; ++j)
        {
            // Finds the highest slot in use, not the number of weights: a zero before it is still
            // stored so that later weights keep their slots.
            if (influence.weight[j] != 0.0f)
                last = j;
        }
        uint32_t sum = 0;
        for (int j = 0; j < 3 && j <= last; ++j)
        {
            // A weight that is not a number counts as 0.
            const float weight = influence.weight[j] > 0.0f ? std::min(influence.weight[j], 1.0f) : 0.0f;
            const uint32_t quantized = static_cast<uint32_t>(std::trunc(weight * static_cast<float>(kWeightSteps)));
            weights.push_back(quantized);
            bones.push_back(static_cast<uint32_t>(influence.boneIndex[j]));
            sum += quantized;
            // The reader stops at a full sum as well, so items written past this point would be
            // taken for the next vertex's.
            if (sum >= kWeightSteps)
                break;
        }
        // Truncation usually leaves the sum short, and the last stored weight takes the rest so
        // that the reader stops here: 0.5 and 0.5 give 15 and 15, stored as 15 and 16. With a
        // fourth influence only its bone index is added, because the shortfall itself is its
        // weight.
        if (last < 3 && sum < kWeightSteps)
            weights.back() += kWeightSteps - sum;
        else if (last == 3 && sum < kWeightSteps)
            bones.push_back(static_cast<uint32_t>(influence.boneIndex[3]));
    }
    compressed.m_Weights.PackInts(weights.data(), weights.size());
    compressed.m_BoneIndices.PackInts(bones.data(), bones.size());
}
}

void CompressMesh(CompressedMesh& compressed, const Mesh& mesh, int level)
{
    // Starts from an empty result, so channels the mesh lacks stay without items, which
    // DecompressMesh takes as absent rather than damaged.
    compressed = CompressedMesh();
    // Levels outside 1 to 3 are clamped, so 0 packs like 1 and 5 like 3.
    const LevelBits& bits = kLevelBits[std::clamp(level, 1, 3) - 1];
    const FloatVertices floats(mesh.GetVertexData());
    const VertexData& vertices = floats.Get();
    const int n = static_cast<int>(vertices.GetVertexCount());

    if (vertices.HasChannel(kShaderChannelVertex))
    {
        const StridedIterator<Vector3f> positions = vertices.GetVector3Iterator(kShaderChannelVertex);
        compressed.m_Vertices.PackFloats(FirstFloat(positions), 3, positions.GetStride(), n, bits.vertices, false);
    }

    const dynamic_array<uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    // The buffer is counted in bytes, and each index takes two.
    compressed.m_Triangles.PackInts(mesh.GetIndexBufferData(), indexBuffer.size() / 2);

    const bool hasUv0 = vertices.HasChannel(kShaderChannelTexCoord0);
    const bool hasUv1 = vertices.HasChannel(kShaderChannelTexCoord1);
    if (hasUv0)
    {
        dynamic_array<Vector2f> uv(kMemTempAlloc);
        // Both uv sets share one array, all of set 0 before all of set 1. For 100 vertices that
        // makes 200 pairs, or 400 packed floats, and DecompressMesh recognises the second set by
        // this count.
        uv.resize_uninitialized(static_cast<size_t>(n) * (hasUv1 ? 2 : 1));
        mesh.CopyUv(0, uv.data());
        if (hasUv1)
            mesh.CopyUv(1, uv.data() + n);
        // A mesh without vertices has no first element to take the address of.
        compressed.m_UV.PackFloats(reinterpret_cast<const float*>(uv.data()), 2, sizeof(Vector2f), static_cast<int>(uv.size()),
                                   bits.uv, true);
    }
    else if (hasUv1)
        WarningString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will be dropped.");

    if (vertices.HasChannel(kShaderChannelNormal))
    {
        const StridedIterator<Vector3f> normals = vertices.GetVector3Iterator(kShaderChannelNormal);
        // Packs two of the three floats per normal; z is recovered from the unit length, so a
        // normal that is not of unit length does not keep its length.
        compressed.m_Normals.PackFloats(FirstFloat(normals), 2, normals.GetStride(), n, bits.normals, false);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        signs.resize_uninitialized(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            signs[i] = normals[i].z > 0.0f ? 1u : 0u;
        compressed.m_NormalSigns.PackInts(signs.data(), signs.size());
    }

    if (vertices.HasChannel(kShaderChannelTangent))
    {
        const StridedIterator<Vector4f> tangents = vertices.GetTangentIterator();
        compressed.m_Tangents.PackFloats(FirstFloat(tangents), 2, tangents.GetStride(), n, bits.normals, false);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        signs.resize_uninitialized(static_cast<size_t>(n) * 2);
        for (int i = 0; i < n; ++i)
        {
            // Two sign items per vertex, z at the even index and w at the odd one. Of w only the
            // sign survives: it unpacks as 1 or -1, and 0 becomes -1.
            signs[2 * i] = tangents[i].z > 0.0f ? 1u : 0u;
            signs[2 * i + 1] = tangents[i].w > 0.0f ? 1u : 0u;
        }
        compressed.m_TangentSigns.PackInts(signs.data(), signs.size());
    }

    if (vertices.HasChannel(kShaderChannelColor))
    {
        const StridedIterator<ColorRGBA32> colors = vertices.GetColorIterator();
        dynamic_array<uint32_t> words(kMemTempAlloc);
        words.resize_uninitialized(static_cast<size_t>(n));
        // Each colour is packed as a whole 32-bit word, so the level has no effect on it.
        for (int i = 0; i < n; ++i)
            words[i] = colors[i].GetUInt32();
        compressed.m_Colors.PackInts(words.data(), words.size());
    }

    if (!mesh.GetBoneWeights().empty())
        CompressBoneWeights(mesh.GetBoneWeights(), compressed);
}

namespace
{
// Tells of one part of a compressed mesh that is left out.
void ReportLeftOut(const Mesh& mesh, const char* part)
{
    ErrorStringWithID(FormatString("The compressed mesh \"%s\" has damaged %s; they are left out.", mesh.GetName(), part).c_str(), mesh.GetInstanceID());
}

// x and y from the pair, z from the unit length, its sign from the sign item.
Vector3f UnpackDirection(float x, float y, bool positive)
{
    // Quantised x and y can lie slightly outside the unit circle, where the root would not be a
    // number. For 0.8 and 0.61, zz is -0.0121, so both are divided by about 1.006 and z is 0.
    // Inside the circle, 0.6 and 0 give a z of 0.8.
    const float zz = 1.0f - x * x - y * y;
    float z;
    if (zz >= 0.0f)
        z = std::sqrt(zz);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    return Vector3f(x, y, positive ? z : -z);
}

// Fills the weights by walking the weight and bone items in step; false when the items run
// out before every vertex is done.
bool UnpackBoneWeights(const dynamic_array<uint32_t>& weights, const dynamic_array<uint32_t>& bones,
                       dynamic_array<BoneInfluence>& skin)
{
    size_t w = 0;
    size_t b = 0;
    for (BoneInfluence& influence : skin)
    {
        // The array arrives uninitialized, and a vertex that ends early leaves its later slots
        // untouched, so they must be zeroed first.
        influence = BoneInfluence{{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}};
        uint32_t sum = 0;
        for (int j = 0;; ++j)
        {
            // Checked before every read because the item counts come from stored data and need not
            // match the number of vertices.
            if (w >= weights.size() || b >= bones.size())
                return false;
            const uint32_t item = weights[w++];
            influence.weight[j] = static_cast<float>(item) / static_cast<float>(kWeightSteps);
            influence.boneIndex[j] = static_cast<int32_t>(bones[b++]);
            // Capping the item keeps a huge damaged value from wrapping the sum: it is below 31
            // before the addition and so at most 61 after it.
            sum += std::min(item, kWeightSteps);
            if (sum >= kWeightSteps)
                break;
            // Three weights short of a full sum imply a fourth, which has a bone index but no
            // weight item. After 12, 9 and 6 it is 4/31.
            if (j == 2)
            {
                if (b >= bones.size())
                    return false;
                influence.weight[3] = static_cast<float>(kWeightSteps - sum) / static_cast<float>(kWeightSteps);
                influence.boneIndex[3] = static_cast<int32_t>(bones[b++]);
                break;
            }
        }
    }
    return true;
}

template<class Vector>
bool Has(const Vector& vector)
{
    return vector.GetNumItems() != 0;
}

// Each normal from its two packed components and the sign of the third.
void UnpackNormals(const CompressedMesh& compressed, const VertexData& vertices, uint32_t n)
{
    dynamic_array<float> pairs(2ull * n, kMemTempAlloc);
    dynamic_array<uint32_t> signs(n, kMemTempAlloc);
    // The unpack calls take no item count, so the buffers fit only because DecompressMesh has
    // checked for exactly 2n components and n signs. The tangent and colour functions depend on
    // the same kind of check.
    compressed.m_Normals.UnpackFloats(pairs.data(), 2, 2 * sizeof(float));
    compressed.m_NormalSigns.UnpackInts(signs.data());
    StridedIterator<Vector3f> normals = vertices.GetVector3Iterator(kShaderChannelNormal);
    for (uint32_t i = 0; i < n; ++i)
        normals[i] = UnpackDirection(pairs[2 * i], pairs[2 * i + 1], signs[i] != 0);
}

// Each tangent likewise, with the sign of its fourth component (the binormal's direction).
void UnpackTangents(const CompressedMesh& compressed, const VertexData& vertices, uint32_t n)
{
    dynamic_array<float> pairs(2ull * n, kMemTempAlloc);
    dynamic_array<uint32_t> signs(2ull * n, kMemTempAlloc);
    compressed.m_Tangents.UnpackFloats(pairs.data(), 2, 2 * sizeof(float));
    compressed.m_TangentSigns.UnpackInts(signs.data());
    StridedIterator<Vector4f> tangents = vertices.GetTangentIterator();
    for (uint32_t i = 0; i < n; ++i)
    {
        // Sign items come in pairs here: the even one belongs to z, the odd one to w.
        const Vector3f direction = UnpackDirection(pairs[2 * i], pairs[2 * i + 1], signs[2 * i] != 0);
        tangents[i] = Vector4f(direction, signs[2 * i + 1] != 0 ? 1.0f : -1.0f);
    }
}

void UnpackColors(const CompressedMesh& compressed, const VertexData& vertices, uint32_t n)
{
    dynamic_array<uint32_t> words(n, kMemTempAlloc);
    compressed.m_Colors.UnpackInts(words.data());
    StridedIterator<ColorRGBA32> colors = vertices.GetColorIterator();
    for (uint32_t i = 0; i < n; ++i)
        colors[i] = ColorRGBA32(words[i]);
}

// The bone weights and indices of n vertices; false when they do not unpack.
bool UnpackSkin(const CompressedMesh& compressed, uint32_t n, dynamic_array<BoneInfluence>& skin)
{
    // Sized by the stored item counts instead of n, because each vertex uses a varying number of
    // items.
    dynamic_array<uint32_t> weights(compressed.m_Weights.GetNumItems(), kMemTempAlloc);
    dynamic_array<uint32_t> bones(compressed.m_BoneIndices.GetNumItems(), kMemTempAlloc);
    compressed.m_Weights.UnpackInts(weights.data());
    compressed.m_BoneIndices.UnpackInts(bones.data());
    skin.resize_uninitialized(n);
    return UnpackBoneWeights(weights, bones, skin);
}
}

void DecompressMesh(const CompressedMesh& compressed, Mesh& mesh)
{
    // An empty vector is an absent part and gives false without a message; one that is
    // inconsistent, or claims too many zero-bit items, is reported. This must come before the
    // arrays below are sized from item counts.
    const auto usable = [&mesh](const auto& vector, const char* part) {
        if (!Has(vector))
            return false;
        if (vector.IsConsistent() && (vector.GetBitSize() != 0 || vector.GetNumItems() <= kMaxItemsWithoutBits))
            return true;
        ReportLeftOut(mesh, part);
        return false;
    };

    if (usable(compressed.m_Triangles, "triangles"))
    {
        // The index buffer holds bytes, so each 16-bit index needs two.
        mesh.m_IndexBuffer.resize_uninitialized(static_cast<size_t>(compressed.m_Triangles.GetNumItems()) * 2);
        compressed.m_Triangles.UnpackInts(reinterpret_cast<uint16_t*>(mesh.m_IndexBuffer.data()));
    }
    else
        mesh.m_IndexBuffer.clear();

    const bool hasVertices = usable(compressed.m_Vertices, "vertices");
    // Every other channel is measured against this count. Without usable positions it is 0, and
    // any normals, tangents, colours or uvs that are present then fail the count check and are
    // left out.
    const uint32_t n = hasVertices ? compressed.m_Vertices.GetNumItems() / 3 : 0;
    // A channel whose items do not come in the number the vertices need is damaged.
    const auto fits = [&](bool present, uint64_t items, uint64_t expected, const char* part) {
        if (!present)
            return false;
        if (items == expected)
            return true;
        ReportLeftOut(mesh, part);
        return false;
    };
    // Normals need both their components and their signs. The signs are examined only once the
    // components have passed, so a damaged pair gives one message.
    const bool hasNormals = fits(usable(compressed.m_Normals, "normals"), compressed.m_Normals.GetNumItems(), 2ull * n, "normals") &&
                            fits(usable(compressed.m_NormalSigns, "normal signs"), compressed.m_NormalSigns.GetNumItems(), n,
                                 "normal signs");
    const uint64_t uvItems = compressed.m_UV.GetNumItems();
    // For 100 vertices, 400 items mean two uv sets, 200 mean one, and another count such as 300 is
    // reported. Without the test of n, an empty mesh with no uv items would seem to have a second
    // set.
    const bool hasUv1 = uvItems == 4ull * n && n != 0;
    const bool hasUv = usable(compressed.m_UV, "uv") && fits(true, hasUv1 ? 2ull * n : uvItems, 2ull * n, "uv");
    const bool hasTangents =
        fits(usable(compressed.m_Tangents, "tangents"), compressed.m_Tangents.GetNumItems(), 2ull * n, "tangents") &&
        fits(usable(compressed.m_TangentSigns, "tangent signs"), compressed.m_TangentSigns.GetNumItems(), 2ull * n,
             "tangent signs");
    const bool hasColors = fits(usable(compressed.m_Colors, "colors"), compressed.m_Colors.GetNumItems(), n, "colors");

    // The mask has to be complete before Resize, which lays out the storage that the iterators
    // below write into.
    uint32_t channels = 0;
    if (n != 0)
    {
        channels |= ChannelBit(kShaderChannelVertex);
        channels |= hasNormals ? ChannelBit(kShaderChannelNormal) : 0;
        channels |= hasUv ? ChannelBit(kShaderChannelTexCoord0) : 0;
        channels |= hasUv1 ? ChannelBit(kShaderChannelTexCoord1) : 0;
        channels |= hasTangents ? ChannelBit(kShaderChannelTangent) : 0;
        channels |= hasColors ? ChannelBit(kShaderChannelColor) : 0;
    }
    mesh.m_Skin.clear();
    // The channels are unpacked as floats, whatever stream compression the mesh asks for.
    mesh.m_VertexData.Resize(n, channels, mesh.GetWantedStreamsLayout(), kChannelsLayoutUncompressed);
    const VertexData& vertices = mesh.m_VertexData;

    if (n != 0)
    {
        StridedIterator<Vector3f> positions = vertices.GetVector3Iterator(kShaderChannelVertex);
        compressed.m_Vertices.UnpackFloats(&positions->x, 3, positions.GetStride());
    }
    if (hasUv)
    {
        StridedIterator<Vector2f> uv = vertices.GetUVIterator(kShaderChannelTexCoord0);
        compressed.m_UV.UnpackFloats(&uv->x, 2, uv.GetStride(), 0, static_cast<int>(n));
        if (hasUv1)
        {
            StridedIterator<Vector2f> uv1 = vertices.GetUVIterator(kShaderChannelTexCoord1);
            // The start is counted in floats but the length in pairs: for 100 vertices the second
            // set begins at item 200 and has 100 pairs.
            compressed.m_UV.UnpackFloats(&uv1->x, 2, uv1.GetStride(), static_cast<int>(2 * n), static_cast<int>(n));
        }
    }

    if (usable(compressed.m_BindPoses, "bind poses"))
    {
        // Sixteen floats make a matrix and an incomplete one at the end is dropped, so 40 items
        // give two. With none there is no first matrix to take the address of, hence the test
        // below.
        const uint32_t matrices = compressed.m_BindPoses.GetNumItems() / 16;
        mesh.m_BindPose.resize_uninitialized(matrices);
        if (matrices != 0)
            compressed.m_BindPoses.UnpackFloats(mesh.m_BindPose.data()->GetPtr(), 16, sizeof(Matrix4x4f), 0, static_cast<int>(matrices));
    }

    if (hasNormals)
        UnpackNormals(compressed, vertices, n);
    if (hasTangents)
        UnpackTangents(compressed, vertices, n);
    if (hasColors)
        UnpackColors(compressed, vertices, n);
    // Weights and indices are walked together, so both must be usable. When the items run out
    // midway, the vertices already filled are discarded too, leaving the mesh with no bone weights
    // instead of partly filled ones.
    if (usable(compressed.m_Weights, "bone weights") && usable(compressed.m_BoneIndices, "bone indices") && n != 0 &&
        !UnpackSkin(compressed, n, mesh.m_Skin))
    {
        mesh.m_Skin.clear();
        ReportLeftOut(mesh, "bone weights");
    }
}
