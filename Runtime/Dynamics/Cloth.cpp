/*
 * Holds the settings and mesh arrays of a simulated cloth and passes both to the physics kit.
 * SetupMeshData welds the mesh and sizes the arrays, FillClothDesc cooks a cloth mesh from them
 * and hands out raw pointers to them, and CreatePhysicsCloth makes the cloth. The kit writes its
 * results into those arrays, and ProcessMeshData then carries them, with vertices added by
 * tearing, over to rendering. Setters store their value whether or not a kit cloth exists. An
 * empty m_VertexRemap means that rendering uses the simulated arrays directly.
 */
#include "Runtime/Dynamics/Cloth.h"

#include <algorithm>
#include <bit>
#include <cfloat>

#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/ClothMesh.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace Tamso
{
namespace
{
constexpr const char* kAtLeastZero = "value must be greater than or equal to 0";
constexpr const char* kAtMostOne = "value must be smaller than or equal to 1";
constexpr const char* kAboveZero = "value must be greater than 0";

// The cloth random generator: one xorshift state for every cloth, restarted after level loads.
struct RandomState
{
    uint32_t x, y, z, w;
};
// A xorshift state of all zeros would stay zero for good, so the start needs at least one bit set.
constexpr RandomState kRandomStart = {1, 0x6C078966, 0x714ACB3F, 0xDBFFE6DC};
RandomState s_Random = kRandomStart;
// The float of bits 0x34000001.
const float kRandomScale = std::bit_cast<float>(0x34000001u);

template<class T>
bool ChannelsDiffer(const StridedIterator<T>& channel, uint32_t a, uint32_t b)
{
    // Compares bits, not values: 0.0 and -0.0 count as different, which at worst costs a separate
    // render list.
    return std::memcmp(&channel[a], &channel[b], sizeof(T)) != 0;
}

// Copies a mesh channel into the render array: count values of the given mesh vertices (or the
// first count when there is no list), the array sized to capacity.
template<class T>
void CopyChannel(const StridedIterator<T>& source, bool present, const dynamic_array<uint32_t>* vertices, size_t count,
                 size_t capacity, dynamic_array<T>& target)
{
    // An empty array stands for a channel the mesh lacks.
    target.clear();
    if (!present)
        return;
    // Places past count hold defaults; CopyFromParent fills them for torn vertices.
    target.resize_initialized(capacity, T());
    for (size_t i = 0; i < count; ++i)
        target[i] = source[vertices != nullptr ? (*vertices)[i] : uint32_t(i)];
}

// The parent's value for a torn vertex, where the channel has both.
template<class T>
void CopyFromParent(dynamic_array<T>& channel, size_t target, size_t parent)
{
    // Also covers an absent channel, whose size is 0.
    if (target < channel.size() && parent < channel.size())
        channel[target] = channel[parent];
}
}

Cloth::Cloth(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

Cloth::~Cloth()
{
    Release();
}

template<class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // The two flags are small, so the stream is aligned again ahead of the vectors.
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration", kMetaFlagCompactVector);
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(Cloth)

void Cloth::InitializeClass()
{
    GetGlobalCallbacks().didLoadLevel.Register(&Cloth::ResetRandomGenerator);
}

void Cloth::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel.Unregister(&Cloth::ResetRandomGenerator);
}

void Cloth::ResetRandomGenerator()
{
    // With the start restored, the same sequence of draws follows each level load.
    s_Random = kRandomStart;
}

// One xorshift step: the words move down one place, and the new w is mixed from the old x and the
// old w. All cloths share the state, so a draw for one changes what the others get next.
float Cloth::DrawRandomFactor()
{
    RandomState& s = s_Random;
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    // Keeps 23 bits. The scale is one float step above 2^-23, so the largest draw, 8388607, rounds
    // to exactly 1.0 and the range is 0 to 1 with both ends.
    return static_cast<float>(s.w & 0x7FFFFF) * kRandomScale;
}

// Writes the fields only; a live kit cloth keeps its values until a setter or AwakeAfterLoad
// passes them on.
void Cloth::Reset()
{
    Super::Reset();
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

// ---- settings ----

float Cloth::ClampToUnit(float value) const
{
    // The upper bound is tested here and the lower one in the next method, so at most one error is
    // logged: 1.5 becomes 1, -0.5 becomes 0.
    if (value > 1.0f)
    {
        ErrorStringWithID(kAtMostOne, GetInstanceID());
        return 1.0f;
    }
    return ClampToAtLeastZero(value);
}

float Cloth::ClampToAtLeastZero(float value) const
{
    if (value < 0.0f)
    {
        ErrorStringWithID(kAtLeastZero, GetInstanceID());
        return 0.0f;
    }
    return value;
}

float Cloth::ClampToAboveZero(float value) const
{
    // The test is negated so that NaN, which compares false, is reported as well.
    if (!(value > 0.0f))
    {
        ErrorStringWithID(kAboveZero, GetInstanceID());
        return 0.0f;
    }
    return value;
}

void Cloth::SetPhysicsFlag(uint32_t flag, bool value)
{
    // Needs a kit cloth, which the callers test for. The flags are read first so that the other
    // bits keep their state.
    const uint32_t flags = m_PhysicsCloth->GetFlags();
    m_PhysicsCloth->SetFlags(value ? flags | flag : flags & ~flag);
}

bool Cloth::GetPhysicsFlag(uint32_t flag) const
{
    return m_PhysicsCloth != nullptr && (m_PhysicsCloth->GetFlags() & flag) != 0;
}

void Cloth::SetBendingStiffness(float value)
{
    value = ClampToUnit(value);
    // Only a change asks for a wake-up, but the kit gets the value below either way.
    // AwakeAfterLoad depends on that when it sends stored values to an existing cloth.
    if (value != m_BendingStiffness)
    {
        m_BendingStiffness = value;
        m_NeedsWakeUp = true;
    }
    if (m_PhysicsCloth == nullptr)
        return;
    // Zero is not sent as a stiffness: clearing the flag turns bending off.
    if (value > 0.0f)
        m_PhysicsCloth->SetBendingStiffness(value);
    SetPhysicsFlag(PhysicsKit::kClothBending, value > 0.0f);
}

void Cloth::SetStretchingStiffness(float value)
{
    // Only one of the two clamps runs: 1.5 becomes 1, while 0.5 is tested for being above 0.
    value = value > 1.0f ? ClampToUnit(value) : ClampToAboveZero(value);
    if (value != m_StretchingStiffness)
    {
        m_StretchingStiffness = value;
        m_NeedsWakeUp = true;
    }
    if (m_PhysicsCloth != nullptr)
        m_PhysicsCloth->SetStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = ClampToUnit(value);
    if (value != m_Damping)
    {
        m_Damping = value;
        m_NeedsWakeUp = true;
    }
    if (m_PhysicsCloth == nullptr)
        return;
    // As with bending, 0 clears the flag and is not sent as a coefficient.
    if (value > 0.0f)
        m_PhysicsCloth->SetDampingCoefficient(value);
    SetPhysicsFlag(PhysicsKit::kClothDamping, value > 0.0f);
}

void Cloth::SetThickness(float value)
{
    value = ClampToAboveZero(value);
    if (value != m_Thickness)
    {
        m_Thickness = value;
        m_NeedsWakeUp = true;
    }
    if (m_PhysicsCloth == nullptr)
        return;
    m_PhysicsCloth->SetThickness(value);
    // One setting serves both distances, as in FillClothDesc.
    m_PhysicsCloth->SetSelfCollisionThickness(value);
}

void Cloth::SetUseGravity(bool value)
{
    if (value != m_UseGravity)
    {
        m_UseGravity = value;
        m_NeedsWakeUp = true;
    }
    if (m_PhysicsCloth != nullptr)
        SetPhysicsFlag(PhysicsKit::kClothGravity, value);
}

void Cloth::SetSelfCollision(bool value)
{
    if (value != m_SelfCollision)
    {
        m_SelfCollision = value;
        m_NeedsWakeUp = true;
    }
    if (m_PhysicsCloth != nullptr)
        SetPhysicsFlag(PhysicsKit::kClothSelfCollision, value);
}

void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    // A NaN component always differs.
    if (value.x != m_ExternalAcceleration.x || value.y != m_ExternalAcceleration.y || value.z != m_ExternalAcceleration.z)
    {
        // Nothing is sent from here; FixedUpdate adds the random part and passes on the sum.
        m_ExternalAcceleration = value;
        m_NeedsWakeUp = true;
    }
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    if (value.x != m_RandomAcceleration.x || value.y != m_RandomAcceleration.y || value.z != m_RandomAcceleration.z)
    {
        m_RandomAcceleration = value;
        m_NeedsWakeUp = true;
    }
}

Vector3f Cloth::RandomizedAcceleration() const
{
    // Separate statements fix the order x, y, z; calls within one argument list could run in any
    // order. Three draws are used up even when the random acceleration is zero.
    const float hx = DrawRandomFactor();
    const float hy = DrawRandomFactor();
    const float hz = DrawRandomFactor();
    const Vector3f& r = m_RandomAcceleration;
    // Each axis adds r * (1 - 2h), which lies between r and -r: with r 4, a draw of 0 gives 4,
    // 0.25 gives 3 - 1 = 2, 0.5 gives 0 and 1 gives -4.
    return m_ExternalAcceleration + Vector3f(r.x * (1.0f - hx) - r.x * hx, r.y * (1.0f - hy) - r.y * hy,
                                             r.z * (1.0f - hz) - r.z * hz);
}

// ---- pausing and the life cycle ----

void Cloth::ChangePauseCount(bool pause)
{
    // Counted even without a kit cloth. Pauses nest: after two of them one resume leaves 1, and
    // the cloth stays asleep.
    m_PauseCount += pause ? 1 : -1;
    if (m_PhysicsCloth == nullptr)
        return;
    if (m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::PauseSimulation()
{
    // A cloth that came to rest by itself is not marked, so a later resume does not wake it. A
    // second pause ends here too, with the mark kept.
    if (m_PhysicsCloth->IsSleeping())
        return;
    m_PausedBySystem = true;
    m_PhysicsCloth->PutToSleep();
}

void Cloth::ResumeSimulation()
{
    if (!m_PausedBySystem)
        return;
    m_PausedBySystem = false;
    m_PhysicsCloth->WakeUp(kClothWakeUpCounter);
}

void Cloth::Release()
{
    if (m_PhysicsCloth != nullptr)
    {
        // Fetched while the cloth can still be asked for it, and released only after the cloth
        // that uses it.
        PhysicsKit::ClothMesh& mesh = m_PhysicsCloth->GetClothMesh();
        m_ClothScene->ReleaseCloth(*m_PhysicsCloth);
        if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
            sdk->ReleaseClothMesh(mesh);
        m_PhysicsCloth = nullptr;
    }
    // The arrays keep their contents; the zero counts say that none of it is in use.
    m_ProcessedVertexCount = m_SimVertexCount = m_RenderVertexCount = 0;
    m_ProcessedIndexCount = m_SimIndexCount = m_RenderIndexCount = 0;
}

void Cloth::FixedUpdate()
{
    if (m_PhysicsCloth != nullptr)
    {
        // Sent at every fixed step, because the random part is drawn anew.
        m_PhysicsCloth->SetExternalAcceleration(RandomizedAcceleration());
        // A changed setting does not wake a paused cloth; ResumeSimulation does that when the
        // pause ends.
        if (m_NeedsWakeUp && !m_PausedBySystem)
            m_PhysicsCloth->WakeUp(kClothWakeUpCounter);
    }
    // The request lasts one step, even if it was not carried out.
    m_NeedsWakeUp = false;
}

void Cloth::SetEnabled(bool enabled)
{
    // Setting the same state again must not count, or the pause count would drift and the cloth
    // would stay asleep or wake too early.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    ChangePauseCount(!enabled);
}

void Cloth::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    if (m_PhysicsCloth != nullptr)
    {
        // The loaded fields go through the setters, which clamp them and pass them to the kit.
        // With no cloth yet this is skipped, as FillClothDesc reads the fields itself.
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetExternalAcceleration(m_ExternalAcceleration);
        SetRandomAcceleration(m_RandomAcceleration);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Super::AwakeAfterLoad(awakeMode);
    const GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        Release();
    else if (m_PhysicsCloth != nullptr)
        m_NeedsWakeUp = true;
    else
        Create();
    // Loading restarts the count: 0 for an enabled cloth, 1 for a disabled one, which is then put
    // to sleep even if it was just created. Enabling it later takes that 1 back.
    m_PauseCount = 0;
    if (!GetEnabled())
        ChangePauseCount(true);
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Release();
}

// ---- mesh data ----

bool Cloth::NeedsSeparateRenderList(const Mesh& mesh, bool skinned, const dynamic_array<uint32_t>& representatives) const
{
    if (skinned)
        return true;
    // Vertices welded into one can share a render vertex only if their UVs and colours match. A
    // cube of 24 vertices welded to 8 needs its own list when faces meet at different UVs. Normals
    // are not compared, since the simulation supplies them.
    const uint32_t channels = mesh.GetAvailableChannels();
    const bool hasUV0 = (channels & (1u << kShaderChannelTexCoord0)) != 0;
    const bool hasUV1 = (channels & (1u << kShaderChannelTexCoord1)) != 0;
    const bool hasColor = (channels & (1u << kShaderChannelColor)) != 0;
    const StridedIterator<Vector2f> uv0 = mesh.GetUvBegin(0);
    const StridedIterator<Vector2f> uv1 = mesh.GetUvBegin(1);
    const StridedIterator<ColorRGBA32> colors = mesh.GetColorBegin();
    for (uint32_t i = 0; i < mesh.GetVertexCount(); ++i)
    {
        // The list is indexed by welded vertex, so m_VertexRemap has to be filled by now. A vertex
        // that is its own representative has nothing to compare.
        const uint32_t first = representatives[m_VertexRemap[i]];
        if (first == i)
            continue;
        if ((hasUV0 && ChannelsDiffer(uv0, i, first)) || (hasUV1 && ChannelsDiffer(uv1, i, first)) ||
            (hasColor && ChannelsDiffer(colors, i, first)))
            return true;
    }
    return false;
}

// Has to run before FillClothDesc, which reads the arrays and counts set here. Returns false
// without a mesh, or when no collision mesh can be extracted. tearMultiplier says how many times
// the welded counts to reserve.
bool Cloth::SetupMeshData(bool toWorld, bool skinned, uint32_t tearMultiplier)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr || !ExtractCollisionMesh(*mesh, m_SimPositions, m_SimIndices, m_VertexRemap))
        return false;
    const uint32_t welded = static_cast<uint32_t>(m_SimPositions.size());
    const uint32_t indexCount = static_cast<uint32_t>(m_SimIndices.size());
    const uint32_t meshVertices = mesh->GetVertexCount();
    m_ProcessedVertexCount = welded;
    m_ProcessedIndexCount = indexCount;

    // The first mesh vertex of each welded vertex: the one whose channels it stands for.
    dynamic_array<uint32_t> representatives(welded, UINT32_MAX, kMemTempAlloc);
    for (uint32_t i = 0; i < meshVertices; ++i)
        representatives[m_VertexRemap[i]] = std::min(representatives[m_VertexRemap[i]], i);
    const bool separate = NeedsSeparateRenderList(*mesh, skinned, representatives);
    // From here on the empty remap tells ProcessMeshData that there is nothing to copy. The
    // channel code below finds the mesh vertices through representatives instead.
    if (!separate)
        m_VertexRemap.clear();

    // Reserves room for torn vertices now, because FillMeshData hands out pointers that later
    // growth would invalidate. 100 welded vertices get 200 places with a multiplier of 2, and 100
    // with 1 unless m_SimVertexCount is larger.
    const uint32_t capacity = std::max({welded, m_SimVertexCount, welded * tearMultiplier});
    m_SimPositions.resize_initialized(capacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_SimNormals.clear();
    m_SimNormals.resize_initialized(capacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_SimIndices.resize_initialized(std::max(indexCount, indexCount * tearMultiplier), 0);
    m_ParentIndices.clear();
    // While this is empty, FillMeshData passes no parent buffer.
    if (tearMultiplier >= 2)
        m_ParentIndices.resize_initialized(capacity, 0);

    size_t renderCapacity = capacity;
    if (!separate || skinned)
    {
        // Rendering shares the simulated arrays. Skinned cloth comes here as well, but it keeps
        // its remap.
        m_RenderPositionSource = &m_SimPositions;
        m_RenderNormalSource = &m_SimNormals;
        m_RenderIndexSource = &m_SimIndices;
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_RenderIndices.clear();
        m_RenderVertexCount = welded;
        m_RenderIndexCount = indexCount;
    }
    else
    {
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        mesh->GetTriangles(triangles);
        m_RenderIndices.clear();
        m_RenderIndices.reserve(triangles.size() + size_t(tearMultiplier - 1) * indexCount);
        for (uint32_t index : triangles)
            m_RenderIndices.push_back(static_cast<uint16_t>(index));
        m_RenderIndexCount = static_cast<uint32_t>(triangles.size());
        // A place for each mesh vertex, plus those that tearing may add: 24 mesh vertices, 8
        // welded and a multiplier of 2 give 24 + 8 = 32.
        renderCapacity = meshVertices + size_t(tearMultiplier - 1) * welded;
        m_RenderPositions.clear();
        m_RenderPositions.resize_initialized(renderCapacity, Vector3f(0.0f, 0.0f, 0.0f));
        m_RenderNormals.clear();
        m_RenderNormals.resize_initialized(renderCapacity, Vector3f(0.0f, 0.0f, 0.0f));
        m_RenderVertexCount = meshVertices;
        m_RenderPositionSource = &m_RenderPositions;
        m_RenderNormalSource = &m_RenderNormals;
        m_RenderIndexSource = &m_RenderIndices;
    }

    const uint32_t channels = mesh->GetAvailableChannels();
    const bool hasNormals = (channels & (1u << kShaderChannelNormal)) != 0;
    if (hasNormals)
    {
        const StridedIterator<Vector3f> normals = mesh->GetNormalBegin();
        if (separate)
        {
            // Several mesh vertices can write to one welded normal; the last one stays, with no
            // averaging.
            for (uint32_t i = 0; i < meshVertices; ++i)
                m_SimNormals[m_VertexRemap[i]] = normals[i];
        }
        else
        {
            for (uint32_t w = 0; w < welded; ++w)
                m_SimNormals[w] = normals[representatives[w]];
        }
    }
    else
    {
        // Only a warning: the setup goes on with normals of zero.
        TAMSO_LOG_ENTRY("Cloth simulation requires normals!", kScriptingWarning, GetInstanceID());
    }

    if (!skinned)
    {
        // A separate list copies the channels one to one; otherwise each welded vertex takes those
        // of its representative.
        const dynamic_array<uint32_t>* vertices = separate ? nullptr : &representatives;
        const size_t count = m_RenderVertexCount;
        CopyChannel(mesh->GetUvBegin(0), (channels & (1u << kShaderChannelTexCoord0)) != 0, vertices, count, renderCapacity, m_UV0);
        CopyChannel(mesh->GetUvBegin(1), (channels & (1u << kShaderChannelTexCoord1)) != 0, vertices, count, renderCapacity, m_UV1);
        CopyChannel(mesh->GetColorBegin(), (channels & (1u << kShaderChannelColor)) != 0, vertices, count, renderCapacity, m_Colors);
        CopyChannel(mesh->GetTangentBegin(), (channels & (1u << kShaderChannelTangent)) != 0, vertices, count, renderCapacity,
                    m_Tangents);
    }

    if (toWorld)
    {
        TransformToWorld(*mesh);
        m_SimVertexCount = welded;
    }
    return true;
}

// Positions by the full local-to-world matrix; normals and tangents by its rotation alone.
void Cloth::TransformToWorld(const Mesh& mesh)
{
    const Transform& transform = *GetGameObject()->GetTransform();
    Matrix4x4f localToWorld;
    transform.GetLocalToWorldMatrix(localToWorld);
    Matrix4x4f rotation;
    transform.GetLocalToWorldMatrixNoScale(rotation);
    // Covers the vertices in use; the places reserved for tearing stay zero.
    for (uint32_t w = 0; w < m_ProcessedVertexCount; ++w)
        m_SimPositions[w] = localToWorld.MultiplyPoint3(m_SimPositions[w]);
    if ((mesh.GetAvailableChannels() & (1u << kShaderChannelNormal)) != 0)
    {
        for (uint32_t w = 0; w < m_ProcessedVertexCount; ++w)
            m_SimNormals[w] = rotation.MultiplyVector3(m_SimNormals[w]);
    }
    // Every tangent of the render arrays turns, the separate ones past the welded count too.
    for (uint32_t r = 0; r < m_Tangents.size() && r < m_RenderVertexCount; ++r)
    {
        Vector4f& tangent = m_Tangents[r];
        const Vector3f turned = rotation.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z));
        // Restores unit length; a tangent too short to divide by becomes zero. The handedness in w
        // is carried over unturned.
        const float length = Magnitude(turned);
        const Vector3f unit = length > 1e-5f ? turned / length : Vector3f(0.0f, 0.0f, 0.0f);
        tangent = Vector4f(unit.x, unit.y, unit.z, tangent.w);
    }
}

void Cloth::FillMeshData(PhysicsKit::ClothReceiveBuffers& buffers)
{
    buffers = PhysicsKit::ClothReceiveBuffers();
    // These are raw pointers into members, so the arrays must not grow or be freed while a kit
    // cloth uses them. The counts are passed by address too, which is how tearing shows up in
    // m_SimVertexCount.
    buffers.positions = m_SimPositions.data();
    buffers.positionStrideBytes = sizeof(Vector3f);
    buffers.normals = m_SimNormals.empty() ? nullptr : m_SimNormals.data();
    buffers.normalStrideBytes = sizeof(Vector3f);
    // The whole capacity, not the count in use: this is the room tearing has.
    buffers.maxVertices = static_cast<uint32_t>(m_SimPositions.size());
    buffers.vertexCount = &m_SimVertexCount;
    buffers.indices = m_SimIndices.data();
    buffers.indexStrideBytes = sizeof(uint16_t);
    buffers.maxIndices = static_cast<uint32_t>(m_SimIndices.size());
    buffers.indexCount = &m_SimIndexCount;
    buffers.flags = PhysicsKit::kClothReceive16BitIndices;
    if (!m_ParentIndices.empty())
    {
        buffers.parentIndices = m_ParentIndices.data();
        buffers.parentIndexStrideBytes = sizeof(uint16_t);
        buffers.maxParentIndices = static_cast<uint32_t>(m_ParentIndices.size());
        buffers.parentIndexCount = &m_ParentIndexCount;
    }
}

PhysicsKit::ClothMesh* Cloth::CookClothMesh(bool tearable)
{
    PhysicsKit::ClothMeshDesc desc;
    // The counts in use, not the array sizes, so the zeroed reserve is not cooked into the mesh.
    desc.vertexCount = m_ProcessedVertexCount;
    desc.triangleCount = m_ProcessedIndexCount / 3;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = m_SimPositions.data();
    desc.triangles = m_SimIndices.data();
    desc.flags = PhysicsKit::kClothMesh16BitIndices | (tearable ? PhysicsKit::kClothMeshTearable : 0u);
    MemoryStream stream(nullptr, 0);
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || !PhysicsKit::CookClothMesh(desc, stream))
    {
        ErrorStringWithID("Failed cooking cloth", GetInstanceID());
        // The null reaches CreatePhysicsCloth inside the description, and no cloth is made.
        return nullptr;
    }
    return sdk->CreateClothMesh(stream);
}

void Cloth::SetClothDescDefaults(PhysicsKit::ClothDesc& desc)
{
    // Replaces the whole description, so it has to run before FillClothDesc and not after it.
    desc = PhysicsKit::ClothDesc();
    desc.wakeUpCounter = kClothWakeUpCounter;
}

void Cloth::FillClothDesc(PhysicsKit::ClothDesc& desc, bool tearable)
{
    FillMeshData(desc.meshData);
    desc.collisionGroup = static_cast<uint16_t>(GetGameObject()->GetLayer());
    // The cooked mesh hangs on the description alone until CreatePhysicsCloth uses or releases it.
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    // Clears as well as sets, so a bit already in the description does not outlive a setting that
    // is off.
    const auto flag = [&desc](uint32_t bit, bool value) { desc.flags = value ? desc.flags | bit : desc.flags & ~bit; };
    flag(PhysicsKit::kClothBending, m_BendingStiffness > 0.0f);
    flag(PhysicsKit::kClothDamping, m_Damping > 0.0f);
    flag(PhysicsKit::kClothGravity, m_UseGravity);
    flag(PhysicsKit::kClothSelfCollision, m_SelfCollision);
}

PhysicsKit::Cloth* Cloth::CreatePhysicsCloth(PhysicsKit::Scene& scene, const PhysicsKit::ClothDesc& desc)
{
    if (desc.clothMesh == nullptr)
        return nullptr;
    // Remembered because Release has to give the cloth back to the scene that made it.
    m_ClothScene = &scene;
    PhysicsKit::Cloth* cloth = scene.CreateCloth(desc);
    // Release finds the mesh through the cloth; when none was made, the mesh has to go here.
    // Storing the result in m_PhysicsCloth is left to the caller.
    if (cloth == nullptr)
        GetPhysicsSDK()->ReleaseClothMesh(*desc.clothMesh);
    return cloth;
}

void Cloth::ProcessMeshData()
{
    if (m_SimVertexCount > m_ProcessedVertexCount)
    {
        // Tearing has appended vertices. With 24 mesh vertices welded to 8, a simulated count of 9
        // means one new vertex: base is 24, and place 24 of the remap gets 8. Without a remap base
        // is 8, the same place as in the simulated arrays.
        const uint32_t added = m_SimVertexCount - m_ProcessedVertexCount;
        // Has to be read before the remap grows below, since it marks the first new render vertex.
        const size_t base = m_VertexRemap.empty() ? m_ProcessedVertexCount : m_VertexRemap.size();
        if (!m_VertexRemap.empty())
        {
            for (uint32_t k = 0; k < added; ++k)
                m_VertexRemap.push_back(static_cast<uint16_t>(m_ProcessedVertexCount + k));
        }
        for (uint32_t k = 0; k < added; ++k)
        {
            const size_t torn = m_ProcessedVertexCount + k;
            // Without a recorded parent the channels keep their defaults.
            if (torn >= m_ParentIndices.size())
                break;
            const size_t parent = m_ParentIndices[torn];
            CopyFromParent(m_UV0, base + k, parent);
            CopyFromParent(m_UV1, base + k, parent);
            CopyFromParent(m_Colors, base + k, parent);
            CopyFromParent(m_Tangents, base + k, parent);
        }
        // Raised so that the next call handles only vertices added after this one.
        m_ProcessedVertexCount = m_SimVertexCount;
        m_RenderVertexCount += added;
    }
    if (!m_VertexRemap.empty())
    {
        // The smallest of the three bounds the copy. Skinned cloth has a remap but no render
        // positions, so its count is 0 and nothing is copied.
        const size_t count = std::min<size_t>({m_RenderVertexCount, m_VertexRemap.size(), m_RenderPositions.size()});
        for (size_t r = 0; r < count; ++r)
        {
            m_RenderPositions[r] = m_SimPositions[m_VertexRemap[r]];
            m_RenderNormals[r] = m_SimNormals[m_VertexRemap[r]];
        }
        if (m_SimIndexCount > m_ProcessedIndexCount)
        {
            uint16_t index = m_SimIndices[m_ProcessedIndexCount];
            if (index >= m_ProcessedVertexCount && index < m_VertexRemap.size())
                index = m_VertexRemap[index];
            if (m_RenderIndexCount < m_RenderIndices.size())
                m_RenderIndices[m_RenderIndexCount] = index;
            else
                m_RenderIndices.push_back(index);
            ++m_RenderIndexCount;
            m_ProcessedIndexCount = m_SimIndexCount;
        }
    }
    else if (m_SimIndexCount > m_ProcessedIndexCount)
    {
        // Rendering reads m_SimIndices itself here, so only the counts have to follow.
        m_ProcessedIndexCount = m_RenderIndexCount = m_SimIndexCount;
    }
}
}
