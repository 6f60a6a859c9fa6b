/*
 * Runs a kit cloth on the vertices of a skinned mesh renderer. SetSkinnedVertices welds the
 * skinned vertices through m_VertexRemap, hands them to the kit as constraints and keeps pointers
 * to the skinned output. ReadBackSimulation later writes m_SimPositions and m_SimNormals through
 * those pointers and clears them, so each hand-over allows one read-back. LateUpdate turns the
 * root's motion into an acceleration and advances the fade, which ApplyCoefficients multiplies
 * into the distances given to the kit. Create clears the stored pointers, so it has to run before
 * a hand-over stores new ones.
 */
#include "Runtime/Dynamics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"

namespace Tamso
{
namespace
{
// Copies through memcpy because the attributes lie byteStride apart in a byte buffer that need not
// be aligned for T. Index and stride are widened before the multiplication, so a large mesh
// doesn't overflow 32 bits. T has to be trivially copyable.
template<class T>
T ReadAt(const uint8_t* base, int stride, uint32_t index)
{
    T value;
    std::memcpy(&value, base + size_t(index) * size_t(stride), sizeof(T));
    return value;
}

template<class T>
void WriteAt(uint8_t* base, int stride, uint32_t index, const T& value)
{
    std::memcpy(base + size_t(index) * size_t(stride), &value, sizeof(T));
}
}

SkinnedCloth::SkinnedCloth(MemLabelId label, ObjectCreationMode mode) : Cloth(label, mode)
{
    // Keeps the matrix defined until the first SetSkinnedVertices computes it from the root.
    m_InverseRootRotation.SetIdentity();
}

// The renderer may already be gone when a hierarchy is deleted, so the link is let go of while
// both are still alive, in WillDestroyComponent.
SkinnedCloth::~SkinnedCloth()
{
    // The node is a member, so the list must not keep it once this object is gone.
    m_LateUpdateNode.RemoveFromList();
}

void SkinnedCloth::WillDestroyComponent()
{
    Super::WillDestroyComponent();
    LinkRenderer(false);
}

template<class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", kMetaFlagHidden);
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, kPhysicsComponentExecutionOrder);
}

void SkinnedCloth::RemoveFromManager()
{
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

// Looked up on every call and not cached, so callers have to expect null when the game object or
// the renderer is absent.
SkinnedMeshRenderer* SkinnedCloth::FindRenderer() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<SkinnedMeshRenderer*>(gameObject->QueryComponentDerivedFrom(ClassID(SkinnedMeshRenderer)))
                                 : nullptr;
}

Transform& SkinnedCloth::RootOf(const SkinnedMeshRenderer& renderer) const
{
    return renderer.GetRootBoneOrTransform();
}

// The renderer keeps one cloth: linking takes it, unlinking lets go of this one only.
void SkinnedCloth::LinkRenderer(bool link)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
        return;
    if (link)
        renderer->SetSkinnedCloth(this);
    else if (renderer->GetSkinnedCloth() == this)
        renderer->SetSkinnedCloth(nullptr);
}

void SkinnedCloth::Create()
{
    // Release also unlinks the renderer, which is why the link is made again below. Without a
    // renderer or mesh the cloth stays released and unlinked.
    Release();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || renderer->GetMesh() == nullptr)
        return;
    // Starting from the present root position with no velocity keeps the next LateUpdate from
    // taking the distance to an old position for motion.
    m_LastRootPosition = RootOf(*renderer).GetPosition();
    m_RootVelocityTerm = Vector3f(0.0f, 0.0f, 0.0f);
    renderer->SetSkinnedCloth(this);
    m_Mesh = renderer->GetMesh();
    if (!SetupMeshData(false, true, 1))
        return;
    PhysicsKit::ClothDesc desc;
    SetClothDescDefaults(desc);
    FillClothDesc(desc, false);
    // Set after FillClothDesc, so the flag is added to whatever flags the description already has.
    desc.flags |= PhysicsKit::kClothDisableCollision;
    // With no cloth scene nothing takes over the cloth mesh that the description refers to, so it
    // is released here.
    if (PhysicsKit::Scene* scene = PhysicsManager::FindClothScene())
        m_PhysicsCloth = CreatePhysicsCloth(*scene, desc);
    else if (desc.clothMesh != nullptr)
        GetPhysicsSDK()->ReleaseClothMesh(*desc.clothMesh);
    // Runs even when no kit cloth was made, since it also fits the stored coefficients to the new
    // welded vertex count.
    ApplyCoefficients();
    // Pointers from an earlier hand-over must not outlive the rebuild. SetSkinnedVertices stores
    // its own only after calling Create.
    m_SkinnedStride = 0;
    m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
}

void SkinnedCloth::Release()
{
    Super::Release();
    LinkRenderer(false);
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    // Leaving early on an unchanged state also keeps a running fade from starting over.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    if (!enabled)
    {
        LinkRenderer(false);
        return;
    }
    // A fade of 0 makes every maximum distance 0, so the cloth starts on its skin and loosens over
    // 0.1 seconds. m_FirstConstrain makes the next hand-over place the vertices outright.
    m_Fade = 0.0f;
    m_FadeTarget = 1.0f;
    m_FadeTime = 0.1f;
    m_FirstConstrain = true;
    LinkRenderer(true);
    if (const SkinnedMeshRenderer* renderer = FindRenderer())
        m_LastRootPosition = RootOf(*renderer).GetPosition();
    m_RootVelocityTerm = Vector3f(0.0f, 0.0f, 0.0f);
}

void SkinnedCloth::SetEnabledFading(bool enabled, float interpolationTime)
{
    // SetEnabled comes first because it resets the fade time and target, which the lines below
    // then replace. Fading out only sets the target here: LateUpdate disables the component once
    // the fade arrives at 0.
    if (enabled && !GetEnabled())
        SetEnabled(true);
    m_FadeTarget = enabled ? 1.0f : 0.0f;
    m_FadeTime = interpolationTime;
}

void SkinnedCloth::SetSkinnedVertices(const Vector3f* positions, const Vector3f* normals, const Vector4f* tangents,
                                      int byteStride)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || positions == nullptr)
        return;
    Mesh* mesh = renderer->GetMesh();
    // Covers a swapped mesh, the same mesh with another vertex count, and a cloth not built yet.
    if (mesh != static_cast<Mesh*>(m_Mesh) || (mesh != nullptr && mesh->GetVertexCount() != m_VertexRemap.size()))
        Create();
    // A re-creation that built no kit cloth leaves nothing to constrain.
    if (m_PhysicsCloth == nullptr || mesh == nullptr || m_VertexRemap.size() != mesh->GetVertexCount())
        return;

    Matrix4x4f rotation;
    // The conjugate of a unit quaternion is its inverse. It is stored now so that the read-back
    // needs no access to the Transform.
    QuaternionToMatrix4x4(Conjugate(RootOf(*renderer).GetRotation()), rotation);
    m_InverseRootRotation = Matrix3x3f::FromMatrix4x4(rotation);
    const uint8_t* const positionBytes = reinterpret_cast<const uint8_t*>(positions);
    const uint8_t* const normalBytes = reinterpret_cast<const uint8_t*>(normals);
    // Welded vertices share one simulated vertex, and the last one written stands. With a remap of
    // {0, 1, 0}, vertices 0 and 2 both write entry 0 and vertex 2's value remains.
    for (uint32_t i = 0; i < m_VertexRemap.size(); ++i)
    {
        m_SimPositions[m_VertexRemap[i]] = ReadAt<Vector3f>(positionBytes, byteStride, i);
        if (normals != nullptr)
            m_SimNormals[m_VertexRemap[i]] = ReadAt<Vector3f>(normalBytes, byteStride, i);
    }
    // The first hand-over moves the cloth itself onto the skinned pose; later ones only move its
    // constraints.
    if (m_FirstConstrain)
    {
        m_FirstConstrain = false;
        m_PhysicsCloth->SetPositions(m_SimPositions.data(), sizeof(Vector3f));
    }
    m_PhysicsCloth->SetConstrainPositions(m_SimPositions.data(), sizeof(Vector3f));
    if (normals != nullptr)
        m_PhysicsCloth->SetConstrainNormals(m_SimNormals.data(), sizeof(Vector3f));
    // The caller's buffers are kept by address and written to later despite the const parameters,
    // so they must stay alive and writable until ReadBackSimulation.
    m_SkinnedPositions = const_cast<uint8_t*>(positionBytes);
    m_SkinnedNormals = const_cast<uint8_t*>(normalBytes);
    m_SkinnedTangents = reinterpret_cast<uint8_t*>(const_cast<Vector4f*>(tangents));
    m_SkinnedStride = byteStride;
}

void SkinnedCloth::ReadBackSimulation()
{
    if (m_SkinnedPositions == nullptr)
        return;
    // Turned once per welded vertex, before the values are spread out. Turning them in place in
    // the loop below would rotate a shared vertex several times.
    for (uint32_t w = 0; w < m_ProcessedVertexCount; ++w)
    {
        m_SimPositions[w] = m_InverseRootRotation.MultiplyVector3(m_SimPositions[w]);
        m_SimNormals[w] = m_InverseRootRotation.MultiplyVector3(m_SimNormals[w]);
    }
    for (uint32_t i = 0; i < m_VertexRemap.size(); ++i)
    {
        WriteAt(m_SkinnedPositions, m_SkinnedStride, i, m_SimPositions[m_VertexRemap[i]]);
        if (m_SkinnedNormals != nullptr)
            WriteAt(m_SkinnedNormals, m_SkinnedStride, i, m_SimNormals[m_VertexRemap[i]]);
        if (m_SkinnedTangents != nullptr)
        {
            // Tangents are not simulated: each skinned tangent is only turned like the positions,
            // and w is kept because a rotation doesn't change handedness.
            Vector4f tangent = ReadAt<Vector4f>(m_SkinnedTangents, m_SkinnedStride, i);
            const Vector3f turned = m_InverseRootRotation.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z));
            tangent = Vector4f(turned.x, turned.y, turned.z, tangent.w);
            WriteAt(m_SkinnedTangents, m_SkinnedStride, i, tangent);
        }
    }
    // The vertex data belongs to this cloth pass only: a frame that hands none writes nowhere.
    m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
}

void SkinnedCloth::LateUpdate()
{
    if (m_PhysicsCloth != nullptr)
    {
        const Vector3f base = RandomizedAcceleration();
        const SkinnedMeshRenderer* renderer = FindRenderer();
        const Vector3f position = renderer != nullptr ? RootOf(*renderer).GetPosition() : m_LastRootPosition;
        const float perSecond = GetTimeManager().GetInvDeltaTime();
        // Last minus present position, so this points against the root's motion. If the root moves
        // 0.1 along x in 0.02 seconds from rest, velocity is -5, drag is -25, and with the default
        // scales -12.5 - 250 = -262.5 is added to base.x.
        const Vector3f velocity = (m_LastRootPosition - position) * perSecond;
        // Squares each axis but keeps its sign.
        const Vector3f drag(velocity.x * std::fabs(velocity.x), velocity.y * std::fabs(velocity.y),
                            velocity.z * std::fabs(velocity.z));
        const Vector3f acceleration =
            base + drag * m_WorldVelocityScale - (m_RootVelocityTerm - velocity) * perSecond * m_WorldAccelerationScale;
        m_LastRootPosition = position;
        m_RootVelocityTerm = velocity;
        m_PhysicsCloth->SetExternalAcceleration(acceleration);
    }
    // Coefficients go to the kit from here only while the fade is moving.
    if (m_Fade == m_FadeTarget)
        return;
    if (m_FadeTime == 0.0f)
    {
        m_Fade = m_FadeTarget;
    }
    else
    {
        // A full fade takes m_FadeTime seconds: 0.1 seconds at 0.02 per frame gives steps of 0.2.
        // Clamping lands exactly on the target, which the equality tests on m_Fade rely on.
        const float step = GetTimeManager().GetDeltaTime() / m_FadeTime;
        m_Fade = m_Fade < m_FadeTarget ? std::min(m_Fade + step, m_FadeTarget) : std::max(m_Fade - step, m_FadeTarget);
    }
    ApplyCoefficients();
    // The target is tested as well, because a fade-in can still stand at 0.
    if (m_Fade == 0.0f && m_FadeTarget == 0.0f)
        SetEnabled(false);
}

void SkinnedCloth::ApplyCoefficients()
{
    // Existing entries keep their values and added ones get the defaults.
    m_Coefficients.resize_initialized(m_ProcessedVertexCount, ClothConstrainCoefficients());
    if (m_PhysicsCloth == nullptr)
        return;
    // The cast needs both coefficient types to have the same layout.
    const auto* kit = reinterpret_cast<const PhysicsKit::ClothConstrainCoefficients*>(m_Coefficients.data());
    if (m_Fade == 1.0f)
    {
        m_PhysicsCloth->SetConstrainCoefficients(kit, sizeof(ClothConstrainCoefficients));
        return;
    }
    // Scales a temporary copy, so the stored distances survive the fade: at a fade of 0.4, a
    // maxDistance of 0.05 reaches the kit as 0.02.
    dynamic_array<ClothConstrainCoefficients> faded(kMemTempAlloc);
    faded.assign(m_Coefficients.begin(), m_Coefficients.end());
    for (ClothConstrainCoefficients& coefficients : faded)
        coefficients.maxDistance *= m_Fade;
    m_PhysicsCloth->SetConstrainCoefficients(reinterpret_cast<const PhysicsKit::ClothConstrainCoefficients*>(faded.data()),
                                             sizeof(ClothConstrainCoefficients));
}

// No count is passed: the array must hold at least as many entries as GetCoefficients, one per
// welded vertex since the last ApplyCoefficients.
void SkinnedCloth::SetCoefficients(const ClothConstrainCoefficients* coefficients)
{
    std::copy(coefficients, coefficients + m_Coefficients.size(), m_Coefficients.begin());
    ApplyCoefficients();
}
}
