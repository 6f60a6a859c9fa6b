#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsDescs.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

namespace PhysicsKit
{
class Material;
}

class Collider;

// How two combined surface values meet, in the stored numbering (the kit's).
enum MaterialCombineMode
{
    kMaterialCombineAverage = 0,
    kMaterialCombineMinimum = 1,
    kMaterialCombineMultiply = 2,
    kMaterialCombineMaximum = 3
};

// How two combined surface values meet, as scripts number the modes; stored as the kit's
// numbering, where any number outside these is average.
enum PhysicMaterialCombine : int
{
    kPhysicMaterialCombineAverage = 0,
    kPhysicMaterialCombineMultiply = 1,
    kPhysicMaterialCombineMinimum = 2,
    kPhysicMaterialCombineMaximum = 3
};

// Between the scripting and the stored numbering; anything else is average. The mapping is its
// own inverse.
int ConvertCombineModeNumbering(int mode);

// A collider surface: frictions, bounciness, how two surfaces combine them, and an optional
// second friction pair along a direction. Each material owns one material of the main scene,
// which shapes name by its index; colliders without a material use the scene's material 0,
// which mirrors the physics manager's default material.
class PhysicMaterial : public NamedObject
{
    TAMSO_OBJECT_CLASS(PhysicMaterial, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    PhysicMaterial(MemLabelId label, ObjectCreationMode mode);
    // Releases the scene material.
    ~PhysicMaterial() override;

    // Registers the renaming of "bouncyness".
    static void InitializeClass();

    bool CleanupOnMainThread() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;

    // Out-of-range values are logged and corrected; each setter updates the scene material
    // when there is one and the scene's default when this is the default material.
    void SetDynamicFriction(float value);
    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetStaticFriction(float value);
    float GetStaticFriction() const { return m_StaticFriction; }
    // 0 to 1.
    void SetBounciness(float value);
    float GetBounciness() const { return m_Bounciness; }
    void SetDynamicFriction2(float value);
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetStaticFriction2(float value);
    float GetStaticFriction2() const { return m_StaticFriction2; }
    // Stored as given; shorter than 0.1 turns anisotropy off.
    void SetFrictionDirection2(const Vector3f& direction);
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    // Scripting numbering.
    void SetFrictionCombine(PhysicMaterialCombine mode);
    PhysicMaterialCombine GetFrictionCombine() const;
    void SetBounceCombine(PhysicMaterialCombine mode);
    PhysicMaterialCombine GetBounceCombine() const;
    // The stored numbering.
    int GetStoredFrictionCombine() const { return m_FrictionCombine; }
    int GetStoredBounceCombine() const { return m_BounceCombine; }

    void UpdateAnisotropy();
    // Scene material 0 takes this material's values.
    void CopyToSceneDefault();
    void UpdateSceneDefaultIfNeeded();

    // -1 before the scene material exists; 0 (and no scene material) when the kit refused it.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    PhysicsKit::Material* GetSceneMaterial() const { return m_SceneMaterial; }
    // The physics manager's scene re-creation hands materials their new scene material.
    void SetSceneMaterial(PhysicsKit::Material* material);
    int GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    // The scene material's description as this material's values make it.
    PhysicsKit::MaterialDesc MakeSceneDesc() const;

    // The collider's own copy of the material: the material itself when it was made for that
    // collider, a "<name> (Instance)" copy of it otherwise, and "Default (Instance)" for none.
    static PhysicMaterial* InstantiateForCollider(PhysicMaterial* material, Collider* collider);

private:
    void ReleaseSceneMaterial();
    bool IsDefaultMaterial() const;

    Vector3f m_FrictionDirection2;
    int32_t m_FrictionCombine = 0;
    int32_t m_BounceCombine = 0;
    float m_DynamicFriction = 0.4f;
    float m_StaticFriction = 0.4f;
    float m_Bounciness = 0.0f;
    float m_DynamicFriction2 = 0.0f;
    float m_StaticFriction2 = 0.0f;
    int32_t m_MaterialIndex;
    PhysicsKit::Material* m_SceneMaterial;
    int32_t m_OwnerInstanceID;
};
