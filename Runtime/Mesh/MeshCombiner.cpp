#include "Runtime/Mesh/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleListSpan.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/SimdBox.h"
#include "Runtime/Math/SimdFloat4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr float kScaleTolerance = 1e-5f;
constexpr uint32_t kMaxCombinedVertices = 0xFFFF;

void CombineError(const EngineString& message, const Object& object)
{
    ErrorStringWithID(message.c_str(), object.GetInstanceID());
}

bool HasChannel(const Mesh& mesh, int channel)
{
    return (mesh.GetAvailableChannels() & ChannelBit(channel)) != 0;
}

bool IsDefaultTilingOffset(const Vector4f& tilingOffset)
{
    return tilingOffset == kNoLightmapTilingOffset;
}

bool IsSkinned(const Mesh& mesh)
{
    return !mesh.GetBindposes().empty() && !mesh.GetBoneWeights().empty();
}

// An instance contributes when it has a mesh with vertex data and a submesh index within it.
bool IsValidCombineInstance(const CombineInstance& instance)
{
    return instance.mesh != nullptr && instance.mesh->HasVertexData() && instance.subMeshIndex >= 0 &&
           static_cast<uint32_t>(instance.subMeshIndex) < instance.mesh->GetSubMeshCount();
}

// What the valid instances add up to.
struct CombinedLayout
{
    uint32_t vertexCount = 0;
    uint32_t channels = ChannelBit(kShaderChannelVertex);
    bool skinned = false;
    uint32_t bindPoseCount = 0;
};

CombinedLayout SurveyInstances(const CombineInstance* instances, size_t count)
{
    CombinedLayout layout;
    constexpr int kCopiedChannels[] = {kShaderChannelNormal, kShaderChannelColor, kShaderChannelTexCoord0,
                                       kShaderChannelTexCoord1, kShaderChannelTangent};
    const Mesh* surveyed = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!IsValidCombineInstance(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        layout.vertexCount += mesh.GetVertexCount();
        layout.bindPoseCount += static_cast<uint32_t>(mesh.GetBindposes().size());
        if (!IsDefaultTilingOffset(instance.lightmapTilingOffset))
            layout.channels |= ChannelBit(kShaderChannelTexCoord1);
        // The channels and skinning of the mesh just surveyed are in already.
        if (&mesh == surveyed)
            continue;
        surveyed = &mesh;
        for (const int channel : kCopiedChannels)
        {
            if (HasChannel(mesh, channel))
                layout.channels |= ChannelBit(channel);
        }
        if (IsSkinned(mesh))
            layout.skinned = true;
    }
    return layout;
}

// How an instance's normals and tangents follow its matrix.
struct NormalTransform
{
    Matrix4x4f matrix{};
    bool renormalize = false;
};

NormalTransform MakeNormalTransform(const Matrix4x4f& transform)
{
    NormalTransform result;
    float scale = 1.0f;
    if (ClassifyMatrixScale(transform, scale, kScaleTolerance) == kMatrixNonUniformScale)
    {
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(transform, inverse);
        result.matrix = inverse.Transpose();
        result.renormalize = true;
        return result;
    }
    result.matrix = transform;
    const float inverseScale = 1.0f / scale;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.matrix.Get(row, column) *= inverseScale;
    return result;
}

// Whether the upper 3x3 parts of the matrices hold the same bits: the normal transform of one is
// then that of the other for every direction.
bool SameRotationAndScale(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int column = 0; column < 3; ++column)
    {
        if (std::memcmp(a.GetPtr() + 4 * column, b.GetPtr() + 4 * column, 3 * sizeof(float)) != 0)
            return false;
    }
    return true;
}

// A matrix as four column lanes. Each lane of a product sums x * column 0, y * column 1 and
// z * column 2 (then column 3 for a point) in the order MultiplyVector3 and MultiplyPoint3 sum
// them, with no fused multiply-add, so it holds the float they give for that row.
struct MatrixColumns
{
    explicit MatrixColumns(const Matrix4x4f& matrix)
        : x(Simd::Load(matrix.GetPtr())), y(Simd::Load(matrix.GetPtr() + 4)), z(Simd::Load(matrix.GetPtr() + 8)),
          w(Simd::Load(matrix.GetPtr() + 12))
    {
    }
    Simd::float4 Vector(const float* v) const
    {
        return Simd::Add(Simd::Add(Simd::Mul(x, Simd::Splat(v[0])), Simd::Mul(y, Simd::Splat(v[1]))),
                         Simd::Mul(z, Simd::Splat(v[2])));
    }
    Simd::float4 Point(const float* v) const { return Simd::Add(Vector(v), w); }

    Simd::float4 x, y, z, w;
};

// A channel walked element by element: the loops step pointers instead of multiplying an index
// by the stride at every access.
template<class T>
struct ChannelWalk
{
    ChannelWalk(const StridedIterator<T>& begin, uint32_t first)
        : pointer(begin.GetPointer() + static_cast<size_t>(first) * begin.GetStride()), stride(begin.GetStride())
    {
    }
    T& operator*() const { return *reinterpret_cast<T*>(pointer); }
    float* Floats() const { return reinterpret_cast<float*>(pointer); }
    void Next() { pointer += stride; }

    uint8_t* pointer;
    std::ptrdiff_t stride;
};

// count elements of in copied to out.
template<class T>
void CopyElements(ChannelWalk<T> in, ChannelWalk<T> out, uint32_t count)
{
    for (uint32_t v = 0; v < count; ++v, in.Next(), out.Next())
        *out = *in;
}

template<class T>
void FillElements(ChannelWalk<T> out, uint32_t count, const T& value)
{
    for (uint32_t v = 0; v < count; ++v, out.Next())
        *out = value;
}

// Each direction's x, y and z turned by the normal transform into out, renormalized when it asks;
// the w of a tangent is copied. The choice is made once for all of them, not per vertex.
template<class Direction>
void TurnDirections(const NormalTransform& transform, ChannelWalk<Direction> in, ChannelWalk<Direction> out,
                    uint32_t count)
{
    const MatrixColumns columns(transform.matrix);
    constexpr bool kHasW = sizeof(Direction) == sizeof(Vector4f);
    if (transform.renormalize)
    {
        for (uint32_t v = 0; v < count; ++v, in.Next(), out.Next())
        {
            Vector3f turned;
            Simd::Store3(turned.GetPtr(), columns.Vector(in.Floats()));
            const Vector3f moved = NormalizeSafe(turned);
            if constexpr (kHasW)
                out.Floats()[3] = in.Floats()[3];
            std::memcpy(out.Floats(), moved.GetPtr(), sizeof(Vector3f));
        }
        return;
    }
    for (uint32_t v = 0; v < count; ++v, in.Next(), out.Next())
    {
        if constexpr (kHasW)
            out.Floats()[3] = in.Floats()[3];
        Simd::Store3(out.Floats(), columns.Vector(in.Floats()));
    }
}

// The boxes the placed positions grow: the whole mesh's, and the current instance's run's.
struct PlacementBoxes
{
    void Take(Simd::float4 position)
    {
        mesh.Take(position);
        run.Take(position);
    }

    SimdBox mesh;
    SimdBox run;
};

void CopyInstancePositions(const CombineInstance& instance, Mesh& destination, uint32_t first, bool useMatrices,
                           PlacementBoxes& box)
{
    const Mesh& source = *instance.mesh;
    const uint32_t count = source.GetVertexCount();
    ChannelWalk<Vector3f> in(source.GetVertexBegin(), 0);
    ChannelWalk<Vector3f> out(destination.GetVertexBegin(), first);
    // The corners grow in local boxes, which stay in registers: the writes could alias the caller's.
    PlacementBoxes grown = box;
    if (!useMatrices)
    {
        CopyElements(in, out, count);
        // Each copied position read back as four floats, which the vertex buffer's 16 spare bytes
        // past its data keep inside it.
        for (uint32_t v = 0; v < count; ++v, out.Next())
            grown.Take(Simd::Load(out.Floats()));
        box = grown;
        return;
    }
    const MatrixColumns columns(instance.transform);
    for (uint32_t v = 0; v < count; ++v, in.Next(), out.Next())
    {
        const Simd::float4 moved = columns.Point(in.Floats());
        grown.Take(moved);
        Simd::Store3(out.Floats(), moved);
    }
    box = grown;
}

// Normals turned with the instance when it has matrices; (0, 1, 0) where the source has none.
void CopyInstanceNormals(const Mesh& source, Mesh& destination, uint32_t first, uint32_t count,
                         const NormalTransform& normals, bool useMatrices)
{
    const ChannelWalk<Vector3f> out(destination.GetNormalBegin(), first);
    const ChannelWalk<Vector3f> in(source.GetNormalBegin(), 0);
    if (!HasChannel(source, kShaderChannelNormal))
        FillElements(out, count, Vector3f(0.0f, 1.0f, 0.0f));
    else if (!useMatrices)
        CopyElements(in, out, count);
    else
        TurnDirections(normals, in, out, count);
}

// Tangents turned with the instance when it has matrices, keeping w; (1, 0, 0, 1) where the
// source has none.
void CopyInstanceTangents(const Mesh& source, Mesh& destination, uint32_t first, uint32_t count,
                          const NormalTransform& normals, bool useMatrices)
{
    const ChannelWalk<Vector4f> out(destination.GetTangentBegin(), first);
    const ChannelWalk<Vector4f> in(source.GetTangentBegin(), 0);
    if (!HasChannel(source, kShaderChannelTangent))
        FillElements(out, count, Vector4f(1.0f, 0.0f, 0.0f, 1.0f));
    else if (!useMatrices)
        CopyElements(in, out, count);
    else
        TurnDirections(normals, in, out, count);
}

void CopyInstanceUVs(const Mesh& source, Mesh& destination, uint32_t first, uint32_t count)
{
    const ChannelWalk<Vector2f> out(destination.GetUvBegin(0), first);
    if (HasChannel(source, kShaderChannelTexCoord0))
        CopyElements(ChannelWalk<Vector2f>(source.GetUvBegin(0), 0), out, count);
    else
        FillElements(out, count, Vector2f(0.0f, 0.0f));
}

// The second coordinates under the instance's lightmap tiling and offset, taken from the first
// coordinates when the source has no second.
void CopyInstanceLightmapUVs(const CombineInstance& instance, Mesh& destination, uint32_t first, uint32_t count)
{
    const Mesh& source = *instance.mesh;
    ChannelWalk<Vector2f> out(destination.GetUvBegin(1), first);
    const int sourceChannel = HasChannel(source, kShaderChannelTexCoord1) ? 1
                              : HasChannel(source, kShaderChannelTexCoord0) ? 0
                                                                             : -1;
    const Vector4f& tiling = instance.lightmapTilingOffset;
    if (sourceChannel < 0)
    {
        FillElements(out, count, Vector2f(0.0f, 0.0f));
        return;
    }
    ChannelWalk<Vector2f> in(source.GetUvBegin(sourceChannel), 0);
    if (IsDefaultTilingOffset(tiling))
    {
        CopyElements(in, out, count);
        return;
    }
    for (uint32_t v = 0; v < count; ++v, in.Next(), out.Next())
    {
        const Vector2f uv = *in;
        *out = Vector2f(uv.x * tiling.x + tiling.z, uv.y * tiling.y + tiling.w);
    }
}

void CopyInstanceColors(const Mesh& source, Mesh& destination, uint32_t first, uint32_t count)
{
    const ChannelWalk<ColorRGBA32> out(destination.GetColorBegin(), first);
    if (HasChannel(source, kShaderChannelColor))
        CopyElements(ChannelWalk<ColorRGBA32>(source.GetColorBegin(), 0), out, count);
    else
        FillElements(out, count, ColorRGBA32(255, 255, 255, 255));
}

// Whether every lane is finite (neither infinite nor NaN).
bool IsFinite(Simd::float4 v)
{
    return Simd::MaskBits(Simd::LessEqual(Simd::Abs(v), Simd::Splat(std::numeric_limits<float>::max()))) == 0xFu;
}

// The last instance whose vertices CopyLitTexturedVertices placed: its mesh (null for none) and its
// first vertex in the destination. When the destination lays every vertex out packed (position,
// normal, texture coordinates: 32 bytes) and the instance's numbers are all finite, also each
// vertex's turned position (the position before the translation) with the turned normal's x in
// the fourth lane, and the box of the turned positions.
struct LitTexturedPlacement
{
    void Forget()
    {
        mesh = nullptr;
        turnedKnown = false;
    }

    const Mesh* mesh = nullptr;
    uint32_t first = 0;
    bool turnedKnown = false;
    dynamic_array<Vector4f> turned{kMemTempAlloc};
    SimdBox turnedBox;
};

// Whether the destination's channels lie packed in one run of 32-byte vertices: position, normal,
// then texture coordinates.
bool IsPackedLitTextured(const ChannelWalk<Vector3f>& positions, const ChannelWalk<Vector3f>& normals,
                         const ChannelWalk<Vector2f>& uvs)
{
    constexpr std::ptrdiff_t kPackedStride = 2 * sizeof(Vector3f) + sizeof(Vector2f);
    return positions.stride == kPackedStride && normals.stride == kPackedStride && uvs.stride == kPackedStride &&
           normals.pointer == positions.pointer + sizeof(Vector3f) &&
           uvs.pointer == positions.pointer + 2 * sizeof(Vector3f);
}

// One more instance of the mesh last placed, under the same rotation and scale, in the packed
// layout: each vertex is the placed one's with the translation added to its turned position, which
// gives the position's bits as the whole matrix gives them (the translation is added last). The
// box needs no look at the vertices. A sum rounds no lower for a larger term, so the least sum is
// the least term's; a zero sum is -0 only if both terms are, and then every sum is its term, so
// which of equal zeros the box keeps is the turned box's choice; a NaN or infinite translation
// makes the whole lane the same. A box grows by a box as it grows by its positions in order, as
// long as none is a NaN, which finite turned positions rule out.
void PlaceTranslated(const LitTexturedPlacement& placed, Simd::float4 translation, uint32_t behind, float* out,
                     PlacementBoxes& box)
{
    // The normal's x in the fourth lane, plus -0, stays as it is.
    const Simd::float4 added = Simd::WithW(translation, Simd::Splat(-0.0f));
    const Vector4f* turned = placed.turned.data();
    const float* from = out - static_cast<std::ptrdiff_t>(behind) * 8;
    for (size_t v = 0; v < placed.turned.size(); ++v, out += 8, from += 8)
    {
        Simd::Store(out, Simd::Add(Simd::Load(turned[v].GetPtr()), added));
        Simd::Store(out + 4, Simd::Load(from + 4));
    }
    box.run.low = Simd::Add(placed.turnedBox.low, translation);
    box.run.high = Simd::Add(placed.turnedBox.high, translation);
    box.mesh.low = Simd::Min(box.mesh.low, box.run.low);
    box.mesh.high = Simd::Max(box.mesh.high, box.run.high);
}

// One more instance of the mesh last placed: its positions placed and boxed, and the normals and
// texture coordinates of the instance placed `behind` vertices before copied. Out of line, so that
// its loop keeps the boxes in registers: inlined in the combining's large body, the box went
// through the stack at every vertex.
[[gnu::noinline]] PlacementBoxes PlaceLikePlaced(const Matrix4x4f& transform, ChannelWalk<Vector3f> inPositions,
                                                 ChannelWalk<Vector3f> outPositions, ChannelWalk<Vector3f> outNormals,
                                                 ChannelWalk<Vector2f> outUVs, uint32_t behind, uint32_t count,
                                                 PlacementBoxes grown)
{
    const MatrixColumns points(transform);
    const std::ptrdiff_t normalsBehind = static_cast<std::ptrdiff_t>(behind) * outNormals.stride;
    const std::ptrdiff_t uvsBehind = static_cast<std::ptrdiff_t>(behind) * outUVs.stride;
    for (uint32_t v = 0; v < count; ++v)
    {
        const Simd::float4 moved = points.Point(inPositions.Floats());
        grown.Take(moved);
        Simd::Store3(outPositions.Floats(), moved);
        std::memcpy(outNormals.pointer, outNormals.pointer - normalsBehind, sizeof(Vector3f));
        std::memcpy(outUVs.pointer, outUVs.pointer - uvsBehind, sizeof(Vector2f));
        inPositions.Next();
        outPositions.Next();
        outNormals.Next();
        outUVs.Next();
    }
    return grown;
}

// The usual lit and textured mesh: positions, normals and first texture coordinates, the source
// holding all three and the normals turned without renormalizing. Its vertices go in one pass that
// writes all three channels of a vertex, instead of one pass per channel: each channel lands in
// bytes of its own, so the order of the writes changes nothing. The turned normals and the texture
// coordinates depend only on the mesh and the normal transform, so an instance of the mesh last
// placed, under the same normal transform (the caller forgets the last placement when the transform
// changes), copies them from that instance's vertices. False, with nothing written, for any other
// case.
bool CopyLitTexturedVertices(const CombineInstance& instance, const NormalTransform& normals, Mesh& destination,
                             uint32_t first, bool useMatrices, uint32_t channels, LitTexturedPlacement& last,
                             PlacementBoxes& box)
{
    constexpr uint32_t kLitTextured =
        ChannelBit(kShaderChannelVertex) | ChannelBit(kShaderChannelNormal) | ChannelBit(kShaderChannelTexCoord0);
    const Mesh& source = *instance.mesh;
    if (!useMatrices || channels != kLitTextured || normals.renormalize || !HasChannel(source, kShaderChannelNormal) ||
        !HasChannel(source, kShaderChannelTexCoord0))
        return false;
    ChannelWalk<Vector3f> inPositions(source.GetVertexBegin(), 0);
    ChannelWalk<Vector3f> outPositions(destination.GetVertexBegin(), first);
    ChannelWalk<Vector3f> outNormals(destination.GetNormalBegin(), first);
    ChannelWalk<Vector2f> outUVs(destination.GetUvBegin(0), first);
    const uint32_t count = source.GetVertexCount();
    // The caller places one itself when the turned positions are known.
    if (last.mesh == &source)
    {
        box = PlaceLikePlaced(instance.transform, inPositions, outPositions, outNormals, outUVs, first - last.first,
                              count, box);
        return true;
    }
    // The corners grow in local boxes, which stay in registers: the writes could alias the caller's.
    PlacementBoxes grown = box;
    SimdBox turnedBox;
    const MatrixColumns points(instance.transform);
    const MatrixColumns directions(normals.matrix);
    ChannelWalk<Vector3f> inNormals(source.GetNormalBegin(), 0);
    ChannelWalk<Vector2f> inUVs(source.GetUvBegin(0), 0);
    const bool packed = IsPackedLitTextured(outPositions, outNormals, outUVs);
    bool turnedKnown = packed;
    last.turned.resize_uninitialized(packed ? count : 0);
    for (uint32_t v = 0; v < count; ++v)
    {
        const Simd::float4 turned = points.Vector(inPositions.Floats());
        const Simd::float4 moved = Simd::Add(turned, points.w);
        grown.Take(moved);
        Simd::Store3(outPositions.Floats(), moved);
        Simd::Store3(outNormals.Floats(), directions.Vector(inNormals.Floats()));
        if (packed)
        {
            // With the normal's x as written, which follows the position.
            const Simd::float4 joined = Simd::WithW(turned, Simd::Load(outPositions.Floats()));
            Simd::Store(last.turned[v].GetPtr(), joined);
            turnedBox.Take(turned);
            turnedKnown = turnedKnown && IsFinite(joined);
        }
        *outUVs = *inUVs;
        inPositions.Next();
        inNormals.Next();
        inUVs.Next();
        outPositions.Next();
        outNormals.Next();
        outUVs.Next();
    }
    box = grown;
    last.mesh = &source;
    last.first = first;
    last.turnedBox = turnedBox;
    last.turnedKnown = turnedKnown;
    return true;
}

void CopyInstanceVertices(const CombineInstance& instance, const NormalTransform& normals, Mesh& destination,
                          uint32_t first, bool useMatrices, uint32_t channels, LitTexturedPlacement& lastLitTextured,
                          PlacementBoxes& box)
{
    if (CopyLitTexturedVertices(instance, normals, destination, first, useMatrices, channels, lastLitTextured, box))
        return;
    const Mesh& source = *instance.mesh;
    const uint32_t count = source.GetVertexCount();
    CopyInstancePositions(instance, destination, first, useMatrices, box);
    if ((channels & ChannelBit(kShaderChannelNormal)) != 0)
        CopyInstanceNormals(source, destination, first, count, normals, useMatrices);
    if ((channels & ChannelBit(kShaderChannelTangent)) != 0)
        CopyInstanceTangents(source, destination, first, count, normals, useMatrices);
    if ((channels & ChannelBit(kShaderChannelTexCoord0)) != 0)
        CopyInstanceUVs(source, destination, first, count);
    if ((channels & ChannelBit(kShaderChannelTexCoord1)) != 0)
        CopyInstanceLightmapUVs(instance, destination, first, count);
    if ((channels & ChannelBit(kShaderChannelColor)) != 0)
        CopyInstanceColors(source, destination, first, count);
}

void CombineSkinning(const CombineInstance* instances, size_t count, uint32_t vertexCount, uint32_t bindPoseCount,
                     Mesh& destination)
{
    dynamic_array<BoneInfluence> weights(kMemTempAlloc);
    weights.reserve(vertexCount);
    dynamic_array<Matrix4x4f> poses(kMemTempAlloc);
    poses.reserve(bindPoseCount);
    dynamic_array<uint32_t> hashes(kMemTempAlloc);
    hashes.reserve(bindPoseCount);
    const Mesh* firstMesh = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!IsValidCombineInstance(instance))
            continue;
        const Mesh& source = *instance.mesh;
        if (firstMesh == nullptr)
            firstMesh = &source;
        const int32_t boneBase = static_cast<int32_t>(poses.size());
        const dynamic_array<BoneInfluence>& sourceWeights = source.GetBoneWeights();
        for (uint32_t v = 0; v < source.GetVertexCount(); ++v)
        {
            BoneInfluence influence = {};
            if (v < sourceWeights.size())
            {
                influence = sourceWeights[v];
                for (int32_t& bone : influence.boneIndex)
                    bone += boneBase;
            }
            weights.push_back(influence);
        }
        const dynamic_array<Matrix4x4f>& sourcePoses = source.GetBindposes();
        for (const Matrix4x4f& pose : sourcePoses)
            poses.push_back(pose);
        const dynamic_array<uint32_t>& sourceHashes = source.GetBoneNameHashes();
        for (size_t pose = 0; pose < sourcePoses.size(); ++pose)
            hashes.push_back(sourceHashes.size() == sourcePoses.size() ? sourceHashes[pose] : 0u);
    }
    destination.SetBindposes(poses.data(), poses.size());
    destination.SetBoneNameHashes(hashes.data(), hashes.size());
    destination.SetBoneWeights(weights.data(), weights.size());
    // The first contributing mesh names the root bone.
    destination.SetRootBoneNameHash(firstMesh != nullptr ? firstMesh->GetRootBoneNameHash() : 0);
}
}

bool CombineMeshes(const CombineInstance* instances, size_t count, Mesh& destination, bool mergeSubMeshes,
                   bool useMatrices)
{
    if (!destination.GetIsReadable())
    {
        CombineError(FormatString("Cannot combine into mesh that does not allow access: %s", destination.GetName()),
                     destination);
        return false;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (instance.mesh == nullptr)
        {
            WarningString(FormatString("Combine mesh instance %zu is null.", i).c_str());
            continue;
        }
        const Mesh& mesh = *instance.mesh;
        if (instance.subMeshIndex < 0 || static_cast<uint32_t>(instance.subMeshIndex) >= mesh.GetSubMeshCount())
        {
            const EngineString warning =
                FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex, mesh.GetName());
            TAMSO_LOG_ENTRY(warning.c_str(), kScriptingWarning, mesh.GetInstanceID());
        }
        if (!mesh.GetIsReadable())
        {
            CombineError(FormatString("Cannot combine mesh that does not allow access: %s", mesh.GetName()), mesh);
            return false;
        }
        if (&mesh == &destination)
        {
            CombineError(
                FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s", mesh.GetName()),
                destination);
            return false;
        }
    }
    if (!CombineMeshVertices(instances, count, destination.GetName(), destination, useMatrices))
        return false;
    CombineMeshIndices(instances, count, destination, mergeSubMeshes, false);
    destination.RecalculateBounds();
    destination.RefreshVertexLayout();
    return true;
}

bool CombineMeshVertices(const CombineInstance* instances, size_t count, const char* name, Mesh& destination,
                         bool useMatrices)
{
    const CombinedLayout layout = SurveyInstances(instances, count);
    // 16-bit indices address 65536 vertices at most: a larger result would wrap them.
    if (layout.vertexCount > kMaxCombinedVertices)
    {
        CombineError(FormatString("Cannot combine %u vertices into mesh %s: a mesh holds at most 65535 vertices.",
                                  layout.vertexCount, name),
                     destination);
        return false;
    }
    const EngineString keptName(name);
    destination.Clear(true);
    // Every vertex of every channel of the layout is written below.
    destination.ResizeVerticesForOverwrite(layout.vertexCount, layout.channels);
    destination.SetName(keptName.c_str());
    // Colours are copied raw, so they keep the byte order the device prefers.
    destination.SetColorsSwizzled(GetGraphicsCaps().swizzledVertexColors);

    uint32_t position = 0;
    // Directions follow only the rotation and scale part of a matrix, which batched objects
    // placed apart mostly share: it is worked out again only when it differs from the last one.
    NormalTransform normals;
    const Matrix4x4f* turned = nullptr;
    LitTexturedPlacement lastLitTextured;
    PlacementBoxes box;
    // Each instance's run of vertices with its box.
    const bool placesPositions = (layout.channels & ChannelBit(kShaderChannelVertex)) != 0;
    dynamic_array<PlacedVertexRun> runs(kMemGeometry);
    // The first position, whose vertex starts a packed layout's vertices.
    float* const packedPositions = reinterpret_cast<float*>(destination.GetVertexBegin().GetPointer());
    if (placesPositions)
        runs.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!IsValidCombineInstance(instance))
            continue;
        if (turned == nullptr || !SameRotationAndScale(*turned, instance.transform))
        {
            normals = MakeNormalTransform(instance.transform);
            turned = &instance.transform;
            lastLitTextured.Forget();
        }
        box.run = SimdBox();
        // One more instance of the mesh last placed goes straight to its place.
        if (lastLitTextured.mesh == instance.mesh && lastLitTextured.turnedKnown)
            PlaceTranslated(lastLitTextured, Simd::Load(instance.transform.GetPtr() + 12), position - lastLitTextured.first,
                            packedPositions + 8 * static_cast<size_t>(position), box);
        else
            CopyInstanceVertices(instance, normals, destination, position, useMatrices, layout.channels,
                                 lastLitTextured, box);
        const uint32_t placed = instance.mesh->GetVertexCount();
        if (placesPositions && placed != 0)
        {
            PlacedVertexRun& run = runs.push_back_uninitialized();
            run.firstVertex = position;
            run.vertexCount = placed;
            Simd::Store3(run.lowest.GetPtr(), box.run.low);
            Simd::Store3(run.highest.GetPtr(), box.run.high);
        }
        position += placed;
    }
    if (layout.skinned)
        CombineSkinning(instances, count, layout.vertexCount, layout.bindPoseCount, destination);
    // The box of every position, grown in vertex order as RecalculateBounds grows it, so that it
    // holds the same bits; the submeshes are set later.
    destination.SetBounds(layout.vertexCount != 0 ? box.mesh.Bounds() : AABB::zero);
    destination.SetChannelsDirty(layout.channels, false);
    destination.KeepPlacedVertexRuns(std::move(runs));
    return true;
}

namespace
{
// The indices moved by the base, in reverse order for a mirroring matrix (so that the triangles
// keep facing out).
template<class Index>
void WriteOffsetIndices(const Index* indices, size_t count, bool mirrored, uint32_t base, uint16_t* out)
{
    // The direction is chosen once for the list, so that the plain copy is a straight loop.
    if (mirrored)
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<uint16_t>(static_cast<uint32_t>(indices[count - 1 - i]) + base);
        return;
    }
    size_t i = 0;
#if defined(__SSE2__)
    // Stored 16-bit lists eight at a time: a 16-bit lane adds modulo 65536, which is what the cast
    // of the 32-bit sum to 16 bits keeps.
    if constexpr (sizeof(Index) == sizeof(uint16_t))
    {
        const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(base)));
        for (; i + 8 <= count; i += 8)
        {
            const __m128i read = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(read, offset));
        }
    }
#endif
    for (; i < count; ++i)
        out[i] = static_cast<uint16_t>(static_cast<uint32_t>(indices[i]) + base);
}

// The spans of the source lists the instances copy, each found once for a run of instances of
// one submesh of one mesh.
class SourceListSpans
{
public:
    // The span of the instance's list moved by the base, which its copy draws in full; an empty
    // span when the stored list does not draw its span in full, when it is not a triangle list,
    // or when the base would carry an index past 16 bits.
    TriangleListSpan Moved(const CombineInstance& instance, int base)
    {
        if (instance.mesh != m_Mesh || instance.subMeshIndex != m_SubMesh)
        {
            m_Mesh = instance.mesh;
            m_SubMesh = instance.subMeshIndex;
            const SubMesh& stored = instance.mesh->GetSubMesh(static_cast<uint32_t>(instance.subMeshIndex));
            const uint16_t* const indices = instance.mesh->GetSubMeshBuffer(static_cast<uint32_t>(instance.subMeshIndex));
            m_Span = stored.topology == kPrimitiveTriangles && indices != nullptr ? FindDenseSpan(indices, stored.indexCount)
                                                                                  : TriangleListSpan();
        }
        const int64_t first = static_cast<int64_t>(m_Span.firstVertex) + base;
        if (!m_Span.IsKnown() || first < 0 || first + m_Span.vertexCount > 0x10000)
            return {};
        TriangleListSpan moved = m_Span;
        moved.firstVertex = static_cast<uint32_t>(first);
        return moved;
    }

private:
    const Mesh* m_Mesh = nullptr;
    int m_SubMesh = -1;
    TriangleListSpan m_Span;
};

// The placed runs found for spans in turn: a cursor that moves on over the runs, since spans
// mostly come in the order of their runs, and a search for a span that comes before it.
class PlacedRunFinder
{
public:
    explicit PlacedRunFinder(const dynamic_array<PlacedVertexRun>& runs) : m_Runs(runs) {}

    // The span with the box of the placed run it covers exactly, if there is one.
    TriangleListSpan WithBounds(TriangleListSpan span)
    {
        if (!span.IsKnown() || m_Runs.empty())
            return span;
        if (m_Next == m_Runs.size() || m_Runs[m_Next].firstVertex > span.firstVertex)
        {
            m_Next = static_cast<size_t>(
                std::lower_bound(m_Runs.begin(), m_Runs.end(), span.firstVertex,
                                 [](const PlacedVertexRun& run, uint32_t first) { return run.firstVertex < first; }) -
                m_Runs.begin());
        }
        while (m_Next < m_Runs.size() && m_Runs[m_Next].firstVertex < span.firstVertex)
            ++m_Next;
        if (m_Next < m_Runs.size() && m_Runs[m_Next].firstVertex == span.firstVertex &&
            m_Runs[m_Next].vertexCount == span.vertexCount)
        {
            span.hasBounds = true;
            span.bounds = AABB(MinMaxAABB(m_Runs[m_Next].lowest, m_Runs[m_Next].highest));
        }
        return span;
    }

private:
    const dynamic_array<PlacedVertexRun>& m_Runs;
    size_t m_Next = 0;
};
}

size_t CombineInstanceIndices(const CombineInstance& instance, bool useGivenVertexOffset, int& runningVertexOffset,
                              uint16_t* out)
{
    if (!IsValidCombineInstance(instance))
        return 0;
    const int base = useGivenVertexOffset ? instance.vertexOffset : runningVertexOffset;
    runningVertexOffset += static_cast<int>(instance.mesh->GetVertexCount());
    const Matrix4x4f& m = instance.transform;
    const Vector3f x(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
    const Vector3f y(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
    const Vector3f z(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
    const bool mirrored = Dot(Cross(x, y), z) < 0.0f;
    const uint32_t subMesh = static_cast<uint32_t>(instance.subMeshIndex);
    // A triangle list is read where it is stored; strips and quads are turned into triangles.
    if (instance.mesh->GetSubMesh(subMesh).topology == kPrimitiveTriangles)
    {
        const uint16_t* const stored = instance.mesh->GetSubMeshBuffer(subMesh);
        const size_t indexCount = stored != nullptr ? instance.mesh->GetSubMesh(subMesh).indexCount : 0;
        WriteOffsetIndices(stored, indexCount, mirrored, static_cast<uint32_t>(base), out);
        return indexCount;
    }
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    instance.mesh->GetTriangles(triangles, subMesh);
    WriteOffsetIndices(triangles.data(), triangles.size(), mirrored, static_cast<uint32_t>(base), out);
    return triangles.size();
}

void CombineMeshIndices(const CombineInstance* instances, size_t count, Mesh& destination, bool mergeSubMeshes,
                        bool useGivenVertexOffsets)
{
    const dynamic_array<PlacedVertexRun> runs = destination.TakePlacedVertexRuns();
    PlacedRunFinder placedRuns(runs);
    // A triangle list copies as many indices as it stores; strips and quads turn into more.
    size_t capacity = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (!IsValidCombineInstance(instances[i]))
            continue;
        const SubMesh& subMesh = instances[i].mesh->GetSubMesh(static_cast<uint32_t>(instances[i].subMeshIndex));
        capacity += subMesh.indexCount * (subMesh.topology == kPrimitiveTriangles ? 1 : 3);
    }
    // The run of 16-bit indices, which becomes the mesh's index buffer.
    dynamic_array<uint8_t> run(kMemVertexData);
    run.resize_uninitialized(2 * capacity + 2);
    uint16_t* const buffer = reinterpret_cast<uint16_t*>(run.data());
    int runningOffset = 0;
    size_t total = 0;
    if (mergeSubMeshes)
    {
        destination.ResizeSubMeshes(1);
        for (size_t i = 0; i < count; ++i)
            total += CombineInstanceIndices(instances[i], useGivenVertexOffsets, runningOffset, buffer + total);
        destination.SetIndices(buffer, static_cast<uint32_t>(total), 0, kPrimitiveTriangles, kIndices16Bit);
        return;
    }
    // One submesh per instance, all set in one pass; a null mesh leaves its submesh as it is. The
    // mesh's box came with its vertices.
    destination.ResizeSubMeshes(static_cast<uint32_t>(count));
    dynamic_array<uint32_t> counts(kMemTempAlloc);
    counts.resize_uninitialized(count);
    dynamic_array<TriangleListSpan> spans(kMemTempAlloc);
    spans.resize_uninitialized(count);
    SourceListSpans sourceSpans;
    for (size_t j = 0; j < count; ++j)
    {
        if (instances[j].mesh == nullptr)
        {
            counts[j] = Mesh::kKeepSubMeshIndices;
            spans[j] = TriangleListSpan();
            continue;
        }
        const int base = useGivenVertexOffsets ? instances[j].vertexOffset : runningOffset;
        const size_t written = CombineInstanceIndices(instances[j], useGivenVertexOffsets, runningOffset, buffer + total);
        counts[j] = static_cast<uint32_t>(written);
        spans[j] = written != 0 ? placedRuns.WithBounds(sourceSpans.Moved(instances[j], base)) : TriangleListSpan();
        total += written;
    }
    run.resize_uninitialized(2 * total);
    destination.SetTriangleLists16(std::move(run), counts.data(), static_cast<uint32_t>(count), spans.data());
}
