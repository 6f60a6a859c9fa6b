#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;
namespace PhysicsKit
{
class Cloth;
class ClothMesh;
class Scene;
struct ClothDesc;
struct ClothReceiveBuffers;
}

namespace Tamso
{
// The wake-up counter every cloth is woken with.
inline constexpr float kClothWakeUpCounter = 0.39999998f;

// What the two cloth components share: the settings, the kit cloth built from a welded copy of
// a mesh and the receive buffers the kit writes the simulated vertices into, the render arrays
// the cloth renderer draws (with the bookkeeping for vertices that tearing adds), the pause
// count by which disabling or invisibility puts the cloth to sleep, and the cloth random
// generator. Settings out of range are clamped with an error and the clamped value is stored
// and applied. Main thread only, but for the receive buffers, which the kit writes during its
// step.
class Cloth : public Behaviour
{
    TAMSO_OBJECT_CLASS(Cloth, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Cloth(MemLabelId label, ObjectCreationMode mode);
    ~Cloth() override;

    // Class callbacks: the random generator's reseeding after each level load, and its removal.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    // Random acceleration and the pending wake-up, for the cloth in the fixed-update list.
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;

    // Brings torn vertices and the render arrays up to date.
    virtual void ProcessMeshData();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    // Builds the kit cloth.
    virtual void Create() = 0;
    virtual void Release();

    void SetBendingStiffness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetDamping(float value);
    float GetDamping() const { return m_Damping; }
    void SetThickness(float value);
    float GetThickness() const { return m_Thickness; }
    void SetUseGravity(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetSelfCollision(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    // Applied at the next step.
    void SetExternalAcceleration(const Vector3f& value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetRandomAcceleration(const Vector3f& value);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }

    // One more (pause) or one fewer reason to keep the cloth asleep.
    void ChangePauseCount(bool pause);
    int GetPauseCount() const { return m_PauseCount; }
    bool IsPausedBySystem() const { return m_PausedBySystem; }
    bool GetNeedsWakeUp() const { return m_NeedsWakeUp; }

    PhysicsKit::Cloth* GetPhysicsCloth() const { return m_PhysicsCloth; }
    PPtr<Mesh> GetMeshPPtr() const { return m_Mesh; }

    // ---- the simulation and render arrays ----
    uint32_t GetProcessedVertexCount() const { return m_ProcessedVertexCount; }
    uint32_t GetSimVertexCount() const { return m_SimVertexCount; }
    // The renderer consumed the simulation's new vertices.
    void ClearSimVertexCount() { m_SimVertexCount = 0; }
    uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    uint32_t GetProcessedIndexCount() const { return m_ProcessedIndexCount; }
    uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    // The whole receive buffers, room for torn vertices included.
    const dynamic_array<Vector3f>& GetSimPositions() const { return m_SimPositions; }
    const dynamic_array<Vector3f>& GetSimNormals() const { return m_SimNormals; }
    const dynamic_array<uint16_t>& GetVertexRemap() const { return m_VertexRemap; }
    const dynamic_array<uint16_t>& GetParentIndices() const { return m_ParentIndices; }
    // What the renderer draws: the simulation arrays, or separate ones in the mesh's own order.
    const dynamic_array<Vector3f>& GetRenderPositions() const { return *m_RenderPositionSource; }
    const dynamic_array<Vector3f>& GetRenderNormals() const { return *m_RenderNormalSource; }
    const dynamic_array<uint16_t>& GetRenderIndices() const { return *m_RenderIndexSource; }
    const dynamic_array<Vector4f>& GetTangents() const { return m_Tangents; }
    const dynamic_array<Vector2f>& GetUV0() const { return m_UV0; }
    const dynamic_array<Vector2f>& GetUV1() const { return m_UV1; }
    dynamic_array<ColorRGBA32>& GetColors() { return m_Colors; }

    // The shared random generator: reset to its start after every level load; each draw gives
    // a factor in [0, 1].
    static void ResetRandomGenerator();
    static float DrawRandomFactor();

    // The per-frame cloth pass: the skinning pass feeds the skinned cloths, then one job per
    // cloth scene simulates it over the smoothed frame time; the end waits for the jobs and
    // uploads the skinned vertices.
    static void BeginUpdateAll();
    static void EndUpdateAll();

protected:
    // Fills the simulation arrays from the welded mesh, and the render arrays (see the class
    // comment); false when the mesh gives no collision geometry.
    bool SetupMeshData(bool toWorld, bool skinned, uint32_t tearMultiplier);
    void FillMeshData(PhysicsKit::ClothReceiveBuffers& buffers);
    // Null, with "Failed cooking cloth", when the kit refuses the welded mesh.
    PhysicsKit::ClothMesh* CookClothMesh(bool tearable);
    // The defaults both subclasses start from, then the shared settings, the mesh data and a
    // freshly cooked mesh (null when cooking failed).
    static void SetClothDescDefaults(PhysicsKit::ClothDesc& desc);
    void FillClothDesc(PhysicsKit::ClothDesc& desc, bool tearable);
    // The kit cloth from the description in the scene, or null (the cooked mesh then released).
    PhysicsKit::Cloth* CreatePhysicsCloth(PhysicsKit::Scene& scene, const PhysicsKit::ClothDesc& desc);
    // The external acceleration with the random part of three draws added.
    Vector3f RandomizedAcceleration() const;
    void SetNeedsWakeUp() { m_NeedsWakeUp = true; }
    // The value clamped, with the error logged: into 0..1, to at least 0, or to above 0 (else 0).
    float ClampToUnit(float value) const;
    float ClampToAtLeastZero(float value) const;
    float ClampToAboveZero(float value) const;
    void SetPhysicsFlag(uint32_t flag, bool value);
    bool GetPhysicsFlag(uint32_t flag) const;

    PPtr<Mesh> m_Mesh;
    PhysicsKit::Cloth* m_PhysicsCloth = nullptr;
    PhysicsKit::Scene* m_ClothScene = nullptr;
    uint32_t m_ProcessedVertexCount = 0;
    uint32_t m_SimVertexCount = 0;
    dynamic_array<Vector3f> m_SimPositions{kMemPhysics};
    dynamic_array<Vector3f> m_SimNormals{kMemPhysics};
    dynamic_array<uint16_t> m_VertexRemap{kMemPhysics};

private:
    bool NeedsSeparateRenderList(const Mesh& mesh, bool skinned, const dynamic_array<uint32_t>& representatives) const;
    void TransformToWorld(const Mesh& mesh);

    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    float m_Damping = 0.0f;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);

    int32_t m_PauseCount = 0;
    bool m_PausedBySystem = false;
    bool m_NeedsWakeUp = false;
    uint32_t m_RenderVertexCount = 0;
    uint32_t m_ProcessedIndexCount = 0;
    uint32_t m_SimIndexCount = 0;
    uint32_t m_RenderIndexCount = 0;
    dynamic_array<Vector3f> m_RenderPositions{kMemPhysics};
    const dynamic_array<Vector3f>* m_RenderPositionSource = &m_SimPositions;
    dynamic_array<Vector3f> m_RenderNormals{kMemPhysics};
    const dynamic_array<Vector3f>* m_RenderNormalSource = &m_SimNormals;
    dynamic_array<uint16_t> m_SimIndices{kMemPhysics};
    dynamic_array<uint16_t> m_RenderIndices{kMemPhysics};
    const dynamic_array<uint16_t>* m_RenderIndexSource = &m_SimIndices;
    dynamic_array<Vector4f> m_Tangents{kMemPhysics};
    dynamic_array<Vector2f> m_UV0{kMemPhysics};
    dynamic_array<Vector2f> m_UV1{kMemPhysics};
    dynamic_array<ColorRGBA32> m_Colors{kMemPhysics};
    uint32_t m_ParentIndexCount = 0;
    dynamic_array<uint16_t> m_ParentIndices{kMemPhysics};
};
}
