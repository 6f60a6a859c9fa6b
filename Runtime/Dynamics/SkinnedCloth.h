#pragma once

#include <cstdint>

#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Math/Matrix3x3.h"

class SkinnedMeshRenderer;
class Transform;

namespace Tamso
{
// How far one simulated vertex may leave its skinned position (see the kit's coefficients).
struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};
static_assert(sizeof(ClothConstrainCoefficients) == 16, "the coefficients are exchanged as 16-byte records");

// Cloth over the vertices of the skinned mesh renderer on its game object: each frame the cloth
// pass hands it the skinned vertices, which the kit cloth is constrained to within the
// per-vertex coefficients, and after the cloth scene's step the simulated vertices are written
// back into the renderer's skinned output. The root's motion adds a fictitious acceleration; the
// constraint distances fade in when enabled and can fade out, which then disables the component.
// The kit cloth lives in a cloth scene of the physics manager's pool. Main thread only, but for
// the read-back, which runs in its cloth scene's job.
class SkinnedCloth : public Cloth
{
    TAMSO_OBJECT_CLASS(SkinnedCloth, Cloth)
    DECLARE_OBJECT_SERIALIZE()

public:
    SkinnedCloth(MemLabelId label, ObjectCreationMode mode);
    ~SkinnedCloth() override;

    void Reset() override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    void Release() override;
    void WillDestroyComponent() override;

    // The renderer's skinned vertices of this frame, byteStride apart; normals and tangents may be
    // null. A swapped mesh builds the cloth anew first.
    void SetSkinnedVertices(const Vector3f* positions, const Vector3f* normals, const Vector4f* tangents, int byteStride);
    // The simulated vertices back into the skinned output, turned into the root's orientation.
    void ReadBackSimulation();
    // Resized to the welded vertices, then handed to the kit with the distances faded.
    void ApplyCoefficients();
    // As many as are stored.
    void SetCoefficients(const ClothConstrainCoefficients* coefficients);
    const dynamic_array<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
    void SetWorldVelocityScale(float scale) { m_WorldVelocityScale = scale; }
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldAccelerationScale(float scale) { m_WorldAccelerationScale = scale; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetEnabledFading(bool enabled, float interpolationTime);
    float GetFade() const { return m_Fade; }

private:
    SkinnedMeshRenderer* FindRenderer() const;
    Transform& RootOf(const SkinnedMeshRenderer& renderer) const;
    void LinkRenderer(bool link);

    float m_Fade = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeTime = 0.1f;
    bool m_FirstConstrain = true;
    uint8_t* m_SkinnedPositions = nullptr;
    uint8_t* m_SkinnedNormals = nullptr;
    uint8_t* m_SkinnedTangents = nullptr;
    Matrix3x3f m_InverseRootRotation;
    int32_t m_SkinnedStride = 0;
    Vector3f m_LastRootPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RootVelocityTerm = Vector3f(0.0f, 0.0f, 0.0f);
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    BehaviourListNode m_LateUpdateNode{this};
    dynamic_array<ClothConstrainCoefficients> m_Coefficients{kMemPhysics};
};
}
