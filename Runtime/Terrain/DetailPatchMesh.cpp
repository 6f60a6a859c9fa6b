/*
 * Turns the object counts of one patch into a mesh for one render mode. A counting pass finds
 * upper bounds for the vertices and indices; these size scratch arrays, which a placing pass fills
 * through a writer that keeps running totals. Both passes take the slots in the same order and
 * share the dithered instance count, and the writer is asked for room before each instance. The
 * totals actually written, not the bounds, size the final mesh. The random generator is seeded
 * anew for each sample that holds objects, so unchanged input gives the same placement again.
 */
#include "Runtime/Terrain/DetailPatchMesh.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// The hide flags of the meshes the details make for themselves.
constexpr HideFlags kDetailMeshHideFlags = kHideFlagHideAndDontSave;
constexpr uint32_t kDetailPatchSeedStride = 1013;
constexpr float kDetailTwoPi = 6.283184f;

// The classic 8 x 8 Bayer matrix plus one, row by row.
constexpr uint8_t kDetailDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22}};

// FillDetailMesh uses this one mask both to lay out the vertices and to mark them as changed. Only
// billboards carry tangents, which hold their corner offsets.
uint32_t DetailChannels(DetailRenderMode mode)
{
    uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                        (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    if (mode == kDetailModeBillboard)
        channels |= 1u << kShaderChannelTangent;
    return channels;
}

// Whether the slot's prototype is drawn in the mode; the prototype when it is.
const DetailPrototype* SlotPrototype(const TerrainVector<DetailPrototype>& prototypes, uint8_t layer,
                                     DetailRenderMode mode)
{
    // A patch may name a layer past the current prototype list. The test for empty vertices below
    // also keeps the callers' division by the vertex count away from zero.
    if (layer >= prototypes.size())
        return nullptr;
    const DetailPrototype& prototype = prototypes[layer];
    if (prototype.renderMode != mode || prototype.vertices.empty())
        return nullptr;
    return &prototype;
}

// The scratch arrays of one mesh, sized by the counting pass.
struct DetailScratch
{
    // Outside billboard mode the tangent array stays empty, so only billboard code may touch it.
    explicit DetailScratch(int vertexCount, int indexCount, bool tangents)
        : positions(size_t(vertexCount), kMemTempAlloc), uv0(size_t(vertexCount), kMemTempAlloc),
          uv1(size_t(vertexCount), kMemTempAlloc), colors(size_t(vertexCount), kMemTempAlloc),
          normals(size_t(vertexCount), kMemTempAlloc), tangents(tangents ? size_t(vertexCount) : 0, kMemTempAlloc),
          indices(size_t(indexCount), kMemTempAlloc)
    {
    }

    dynamic_array<Vector3f> positions;
    dynamic_array<Vector2f> uv0;
    dynamic_array<Vector2f> uv1;
    dynamic_array<ColorRGBA32> colors;
    dynamic_array<Vector3f> normals;
    dynamic_array<Vector4f> tangents;
    dynamic_array<uint16_t> indices;
};

void FillDetailMesh(Mesh& mesh, const DetailScratch& scratch, int vertexCount, int indexCount, DetailRenderMode mode)
{
    const uint32_t channels = DetailChannels(mode);
    mesh.Clear(true);
    mesh.ResizeVertices(uint32_t(vertexCount), channels);
    // The iterators are taken after the resize, which lays out the channels they walk over.
    StridedIterator<Vector3f> position = mesh.GetVertexBegin();
    StridedIterator<Vector3f> normal = mesh.GetNormalBegin();
    StridedIterator<ColorRGBA32> color = mesh.GetColorBegin();
    StridedIterator<Vector2f> uv0 = mesh.GetUvBegin(0);
    StridedIterator<Vector2f> uv1 = mesh.GetUvBegin(1);
    // vertexCount is the written total and may be below the size of the scratch arrays; their
    // unused tail is not copied.
    for (int i = 0; i < vertexCount; ++i)
    {
        position[i] = scratch.positions[size_t(i)];
        normal[i] = scratch.normals[size_t(i)];
        color[i] = scratch.colors[size_t(i)];
        uv0[i] = scratch.uv0[size_t(i)];
        uv1[i] = scratch.uv1[size_t(i)];
    }
    if (mode == kDetailModeBillboard)
    {
        StridedIterator<Vector4f> tangent = mesh.GetTangentBegin();
        for (int i = 0; i < vertexCount; ++i)
            tangent[i] = scratch.tangents[size_t(i)];
    }
    mesh.SetIndices(scratch.indices.data(), uint32_t(indexCount), 0, kPrimitiveTriangles, kIndices16Bit);
    mesh.SetChannelsDirty(channels, true);
    // Works from the positions alone. For billboards these are just foot points, so
    // GeneratePatchMesh enlarges the bounds afterwards.
    mesh.RecalculateBounds();
}
}

int DetailDitherThreshold(int x, int z)
{
    // The masks repeat the table every 8 samples and keep both indices in range.
    return kDetailDither[x & 7][z & 7];
}

int DetailInstanceCount(int storedCount, float density, int x, int z)
{
    // Spreads the fraction of density * count over neighbouring samples. The added term runs from
    // 0.5 / 64 to 63.5 / 64, so it never lifts a whole number to the next one. With count 3 and
    // density 0.5 the sum is 1.5 plus that term: thresholds 33..64 reach 2 and give two instances,
    // the others give one, which averages 1.5 over a full 8 x 8 tile.
    return int(density * float(storedCount) + (float(DetailDitherThreshold(x, z)) - 0.5f) * 0.015625f);
}

void ModulateColors(const ColorRGBA32* source, ColorRGBA32* destination, const ColorRGBA32& color, int first,
                    int count)
{
    // The added 1 makes 255 neutral: 200 * 256 >> 8 stays 200, while a factor of 127 gives 200 *
    // 128 >> 8 = 100.
    const auto channel = [](uint8_t value, uint8_t by) { return uint8_t((uint32_t(value) * (uint32_t(by) + 1)) >> 8); };
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32& from = source[i];
        destination[first + i] = ColorRGBA32(channel(from.r, color.r), channel(from.g, color.g),
                                             channel(from.b, color.b), channel(from.a, color.a));
    }
}

void DetailDatabase::ComputePatchMeshSize(const DetailPatch& patch, DetailRenderMode mode, float density,
                                          int& vertexCount, int& indexCount) const
{
    vertexCount = 0;
    indexCount = 0;
    const int S = m_PatchSamples;
    const size_t area = size_t(S) * size_t(S);
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
    {
        const DetailPrototype* const prototype = SlotPrototype(m_DetailPrototypes, patch.layerIndices[slot], mode);
        if (prototype == nullptr)
            continue;
        const uint8_t* const counts = patch.numberOfObjects.data() + slot * area;
        unsigned total = 0;
        for (int z = 0; z < S; ++z)
            for (int x = 0; x < S; ++x)
                if (const int n = counts[z * S + x]; n != 0)
                    total += unsigned(std::max(DetailInstanceCount(n, density, x, z), 0));
        const unsigned perInstance = unsigned(prototype->vertices.size());
        // Only whole instances are placed: 100 vertices left at 8 per instance give room for 12,
        // and the 4 left over can still serve a later slot with a smaller prototype. As placed
        // never exceeds the room, vertexCount stays within the budget.
        const unsigned room = unsigned(kDetailPatchVertexBudget - vertexCount) / perInstance;
        const unsigned placed = std::min(total, room);
        vertexCount += int(placed * perInstance);
        indexCount += int(placed * unsigned(prototype->triangles.size()));
    }
}

DeferredOwnedObject<Mesh> DetailDatabase::BuildPatchMesh(int patchX, int patchZ, const Vector3f& terrainSize,
                                                  DetailRenderMode mode, float density)
{
    const DetailPatch& patch = m_Patches[size_t(patchX) + size_t(patchZ) * size_t(m_PatchCount)];
    int vertexCount = 0;
    int indexCount = 0;
    ComputePatchMeshSize(patch, mode, density, vertexCount, indexCount);
    // Leaving before the mesh object is produced means an empty patch creates none.
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;
    DeferredOwnedObject<Mesh> mesh(static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault)));
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kDetailMeshHideFlags);
    GeneratePatchMesh(*mesh, patchX, patchZ, terrainSize, mode, density, vertexCount, indexCount);
    return mesh;
}

namespace
{
// Writes placed instances into the scratch arrays, never past the counted totals.
class DetailInstanceWriter
{
public:
    DetailInstanceWriter(DetailScratch& scratch, const Heightmap& heightmap, DetailRenderMode mode, int vertexCount,
                         int indexCount)
        : m_Scratch(scratch), m_Heightmap(heightmap), m_Mode(mode), m_VertexCount(vertexCount), m_IndexCount(indexCount)
    {
    }

    bool HasRoom(const DetailPrototype& p) const
    {
        // Write checks nothing itself, so it may be called only after this returned true for the
        // same prototype.
        return m_Emitted + int(p.vertices.size()) <= m_VertexCount && m_Indices + int(p.triangles.size()) <= m_IndexCount;
    }

    // One instance at the normalized position (u, v), the generator drawn for its turn.
    void Write(const DetailPrototype& p, float u, float v, const Vector3f& terrainSize, Rand& random);

    int GetEmitted() const { return m_Emitted; }
    int GetIndices() const { return m_Indices; }
    float GetMaxHalfWidth() const { return m_MaxHalfWidth; }
    float GetMaxHeight() const { return m_MaxHeight; }

private:
    void WriteBillboard(const DetailPrototype& p, const Vector3f& position, float t, float u, float v);
    void WriteMesh(const DetailPrototype& p, const Vector3f& position, float t, float u, float v, Rand& random);

    DetailScratch& m_Scratch;
    const Heightmap& m_Heightmap;
    DetailRenderMode m_Mode;
    int m_VertexCount;
    int m_IndexCount;
    int m_Emitted = 0;
    int m_Indices = 0;
    float m_MaxHalfWidth = 0.0f;
    float m_MaxHeight = 0.0f;
};

void DetailInstanceWriter::Write(const DetailPrototype& p, float u, float v, const Vector3f& terrainSize, Rand& random)
{
    const int perInstance = int(p.vertices.size());
    const Vector3f position(u * terrainSize.x, m_Heightmap.GetInterpolatedHeight(u, v), v * terrainSize.z);
    // Noise of -0.69 maps to 0 and 0.793 to 1, with no clamp beyond. The same t drives colour and
    // size, so an instance at t = 1 has the healthy colour together with the largest width and
    // height.
    const float t = (PerlinNoise2D(position.x * p.noiseSpread, position.z * p.noiseSpread) + 0.69f) / 1.483f;
    const ColorRGBA32 color = ColorToBytes(p.dryColor * (1.0f - t) + p.healthyColor * t);
    for (int i = 0; i < perInstance; ++i)
        m_Scratch.uv1[size_t(m_Emitted + i)] = Vector2f(u, v);
    if (m_Mode == kDetailModeBillboard)
        WriteBillboard(p, position, t, u, v);
    else
        WriteMesh(p, position, t, u, v, random);
    ModulateColors(p.colors.data(), m_Scratch.colors.data(), color, m_Emitted, perInstance);
    // Prototype indices count from 0, so they are moved by the vertices written before this
    // instance: after 8 vertices, index 2 becomes 10. Both totals are write positions and may
    // advance only when all arrays of the instance are filled.
    for (size_t j = 0; j < p.triangles.size(); ++j)
        m_Scratch.indices[size_t(m_Indices) + j] = uint16_t(p.triangles[j] + m_Emitted);
    m_Indices += int(p.triangles.size());
    m_Emitted += perInstance;
}

void DetailInstanceWriter::WriteBillboard(const DetailPrototype& p, const Vector3f& position, float t, float u, float v)
{
    const float halfWidth = 0.5f * p.minWidth + 0.5f * (p.maxWidth - p.minWidth) * t;
    const float height = p.minHeight + (p.maxHeight - p.minHeight) * t;
    m_MaxHalfWidth = std::max(m_MaxHalfWidth, halfWidth);
    m_MaxHeight = std::max(m_MaxHeight, height);
    const Vector2f corners[4] = {Vector2f(-halfWidth, 0.0f), Vector2f(-halfWidth, height), Vector2f(halfWidth, height),
                                 Vector2f(halfWidth, 0.0f)};
    const Vector3f normal = m_Heightmap.GetInterpolatedNormal(u, v);
    for (size_t i = 0; i < p.vertices.size(); ++i)
    {
        // Prototype vertices past the quad's four stay at the foot.
        const Vector2f corner = i < 4 ? corners[i] : Vector2f(0.0f, 0.0f);
        const size_t at = size_t(m_Emitted) + i;
        // Every vertex sits at the foot of the quad. The offset to its corner travels in the
        // tangent and still has to be applied when the quad is turned to the camera.
        m_Scratch.positions[at] = position;
        m_Scratch.uv0[at] = p.uvs[i];
        m_Scratch.tangents[at] = Vector4f(corner.x, corner.y, 0.0f, 0.0f);
        m_Scratch.normals[at] = normal;
    }
}

void DetailInstanceWriter::WriteMesh(const DetailPrototype& p, const Vector3f& position, float t, float u, float v,
                                     Rand& random)
{
    // The third draw for this instance, after the two for its position; billboards take only those
    // two. Another number or order of draws would move the later instances of the same sample.
    const float angle = Rand::ToFloat(random.Get()) * kDetailTwoPi;
    const Quaternionf rotation(0.0f, std::sin(angle / 2.0f), 0.0f, std::cos(angle / 2.0f));
    const float widthScale = p.minWidth * (1.0f - t) + p.maxWidth * t;
    const float heightScale = p.minHeight * (1.0f - t) + p.maxHeight * t;
    Matrix4x4f matrix;
    // One scale serves x and z, so the width range also sets the depth.
    matrix.SetTranslationRotationScale(position, rotation, Vector3f(widthScale, heightScale, widthScale));
    // Lit meshes turn their own normals; a prototype without them (a grass quad) and waving
    // meshes take the ground's.
    const bool ownNormals = m_Mode == kDetailModeLitMesh && p.normals.size() == p.vertices.size();
    const Vector3f ground = m_Heightmap.GetInterpolatedNormal(u, v);
    for (size_t i = 0; i < p.vertices.size(); ++i)
    {
        const size_t at = size_t(m_Emitted) + i;
        m_Scratch.positions[at] = matrix.MultiplyPoint3(p.vertices[i]);
        m_Scratch.uv0[at] = p.uvs[i];
        m_Scratch.normals[at] = ownNormals ? RotateVectorByQuat(rotation, p.normals[i]) : ground;
    }
}
}

void DetailDatabase::GeneratePatchMesh(Mesh& mesh, int patchX, int patchZ, const Vector3f& terrainSize,
                                       DetailRenderMode mode, float density, int vertexCount, int indexCount)
{
    const DetailPatch& patch = m_Patches[size_t(patchX) + size_t(patchZ) * size_t(m_PatchCount)];
    DetailScratch scratch(vertexCount, indexCount, mode == kDetailModeBillboard);
    DetailInstanceWriter writer(scratch, m_TerrainData.GetHeightmap(), mode, vertexCount, indexCount);
    const int S = m_PatchSamples;
    const int pc = m_PatchCount;
    const float sampleScale = 1.0f / float(pc * S);
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
    {
        const DetailPrototype* const prototype = SlotPrototype(m_DetailPrototypes, patch.layerIndices[slot], mode);
        if (prototype == nullptr)
            continue;
        const int perInstance = int(prototype->vertices.size());
        for (int z = 0; z < S; ++z)
            for (int x = 0; x < S; ++x)
            {
                const int sampleIndex = int(slot) * S * S + z * S + x;
                const int n = patch.numberOfObjects[size_t(sampleIndex)];
                if (n == 0)
                    continue;
                // The vertex budget caps the stored count before the density is applied, so a
                // nearly full mesh may receive fewer instances than were counted.
                const int budget = std::min(n, (kDetailPatchVertexBudget - writer.GetEmitted()) / perInstance);
                const int count = DetailInstanceCount(budget, density, x, z);
                // Seeding per sample keeps its placement independent of how many instances other
                // samples placed. The instances are drawn in sequence, so a lower density drops
                // the last ones and leaves the others where they were. The patch number counts
                // along z first, unlike the storage index above; another formula would shuffle the
                // existing placement.
                m_Random.SetSeed((uint32_t(patchX) * uint32_t(pc) + uint32_t(patchZ)) * kDetailPatchSeedStride +
                                 uint32_t(sampleIndex));
                // The counting pass sized the arrays: a sample that would pass them places nothing more.
                for (int instance = 0; instance < count && writer.HasRoom(*prototype); ++instance)
                {
                    const float r1 = Rand::ToFloat(m_Random.Get());
                    const float r2 = Rand::ToFloat(m_Random.Get());
                    // Adds the patch corner, the sample corner and a random offset inside the
                    // sample: with 4 patches of 8 samples, patchX = 1, x = 2 and r1 = 0.5, u is
                    // 0.25 + 0.0625 + 0.015625 = 0.328125.
                    const float u = float(patchX) / float(pc) + float(x) * sampleScale + r1 * sampleScale;
                    const float v = float(patchZ) / float(pc) + float(z) * sampleScale + r2 * sampleScale;
                    writer.Write(*prototype, u, v, terrainSize, m_Random);
                }
            }
    }
    FillDetailMesh(mesh, scratch, writer.GetEmitted(), writer.GetIndices(), mode);
    if (mode == kDetailModeBillboard)
    {
        const AABB& bounds = mesh.GetBounds();
        // A quad facing the camera may turn any way, so x and z both grow by the larger of half
        // width and height. Raising the centre and the vertical extent by the same half height
        // keeps the bottom in place: a height of 1.5 adds 0.75 to each, which moves only the top,
        // by 1.5.
        const float grow = std::max(writer.GetMaxHalfWidth(), writer.GetMaxHeight());
        const float lift = 0.5f * writer.GetMaxHeight();
        mesh.SetBounds(AABB(bounds.GetCenter() + Vector3f(0.0f, lift, 0.0f),
                            bounds.GetExtent() + Vector3f(grow, lift, grow)));
    }
}
