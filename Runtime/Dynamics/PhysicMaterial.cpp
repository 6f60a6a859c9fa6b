/*
 * Mirrors a material's friction and bounce settings into a material of the physics scene.
 * AwakeAfterLoad creates or refreshes the scene material from the stored fields; after that each
 * setter corrects its value, stores it and passes it on if a scene material exists. When this is
 * the manager's default material, changes are also copied to the scene's material at index 0.
 * Combine modes are stored in the kit's numbering and converted in the getters and setters.
 * InstantiateForCollider makes a collider its own copy.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Directions shorter than this count as none, which also keeps UpdateAnisotropy from dividing by a
// length near zero.
constexpr float kAnisotropyMinimumLength = 0.1f;

// Logs a value the property cannot take and answers the one it takes instead.
float Corrected(const PhysicMaterial& material, const char* property, float value, float corrected)
{
    ErrorString(FormatString("Physics material %s cannot have %s = %f", material.GetName(), property,
                             static_cast<double>(value)).c_str());
    return corrected;
}

// Zero is accepted; -0.5 is logged and becomes 0.
float NotNegative(const PhysicMaterial& material, const char* property, float value)
{
    return value < 0.0f ? Corrected(material, property, value, 0.0f) : value;
}

// A plain cast is enough because the stored modes already use the kit's numbering. A
// PhysicMaterialCombine must go through ConvertCombineModeNumbering first.
PhysicsKit::CombineMode ToKitMode(int storedMode)
{
    return static_cast<PhysicsKit::CombineMode>(storedMode);
}

// The SDK is tested before the scene is asked for, so callers get null when there is no physics.
PhysicsKit::Scene* MainScene()
{
    return GetPhysicsSDK() != nullptr ? &GetPhysicsScene() : nullptr;
}
}

// Swaps 1 and 2 and keeps 0 and 3, so it is its own inverse and serves both directions: 1 becomes
// 2, and 2 becomes 1 again. Other values, such as 7 from damaged data, become 0.
int ConvertCombineModeNumbering(int mode)
{
    switch (mode)
    {
        case 1:
            return 2;
        case 2:
            return 1;
        case 3:
            return 3;
        default:
            return 0;
    }
}

// The index stays -1 until SetSceneMaterial runs, and an owner of 0 means the material belongs to
// no collider.
PhysicMaterial::PhysicMaterial(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_FrictionDirection2(0.0f, 0.0f, 0.0f),
      m_MaterialIndex(-1),
      m_SceneMaterial(nullptr),
      m_OwnerInstanceID(0)
{
}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseSceneMaterial();
}

void PhysicMaterial::InitializeClass()
{
    // Data saved with the field name "bouncyness" still loads into "bounciness".
    RegisterFieldRenaming("PhysicMaterial", "bouncyness", "bounciness");
}

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kMetaFlagEditableSetting);
    transfer.Transfer(m_StaticFriction, "staticFriction", kMetaFlagEditableSetting);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaFlagEditableSetting);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2", kMetaFlagCompactVector);
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

void PhysicMaterial::ReleaseSceneMaterial()
{
    // The scene is taken from the material itself, so it is released where it was created.
    // Clearing the pointer afterwards makes a second call harmless, as when the destructor follows
    // CleanupOnMainThread.
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->GetScene().ReleaseMaterial(*m_SceneMaterial);
    m_SceneMaterial = nullptr;
}

bool PhysicMaterial::CleanupOnMainThread()
{
    ReleaseSceneMaterial();
    return true;
}

void PhysicMaterial::Reset()
{
    Super::Reset();
    m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    m_FrictionCombine = kMaterialCombineAverage;
    m_BounceCombine = kMaterialCombineAverage;
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0.0f;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
}

// Describes the material without anisotropy: the flags are 0 and the direction is just a unit
// vector. UpdateAnisotropy must follow to apply m_FrictionDirection2.
PhysicsKit::MaterialDesc PhysicMaterial::MakeSceneDesc() const
{
    PhysicsKit::MaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    // Loading bypasses SetBounciness, so the range is enforced here as well. A loaded 1.5 reaches
    // the kit as 1 while the field keeps 1.5.
    desc.restitution = std::clamp(m_Bounciness, 0.0f, 1.0f);
    desc.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    desc.flags = 0;
    desc.frictionCombineMode = ToKitMode(m_FrictionCombine);
    desc.restitutionCombineMode = ToKitMode(m_BounceCombine);
    return desc;
}

// A material the kit refuses (values from damaged data) has no scene material: it behaves like
// the default material and its setters only store.
void PhysicMaterial::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    const PhysicsKit::MaterialDesc desc = MakeSceneDesc();
    if (m_SceneMaterial != nullptr)
    {
        // Rewritten in place, so m_MaterialIndex stays as it is.
        m_SceneMaterial->LoadFromDesc(desc);
    }
    else if (PhysicsKit::Scene* scene = MainScene())
    {
        SetSceneMaterial(scene->CreateMaterial(desc));
        if (m_SceneMaterial == nullptr)
            ErrorString(FormatString("Invalid physics material %s", GetName()).c_str());
    }
    // Has to follow the load or creation above, which cleared the flags, and to precede the copy
    // to the scene's default, which takes over the result.
    UpdateAnisotropy();
    if (IsDefaultMaterial())
        CopyToSceneDefault();
}

void PhysicMaterial::SetSceneMaterial(PhysicsKit::Material* material)
{
    m_SceneMaterial = material;
    // Without a scene material the index falls back to 0, the slot CopyToSceneDefault writes,
    // which is how a refused material acts like the default.
    m_MaterialIndex = material != nullptr ? material->GetMaterialIndex() : 0;
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    // The corrected value is what gets stored and sent, so the field and the scene material agree.
    // The default is updated last because it is copied from the scene material.
    m_DynamicFriction = NotNegative(*this, "dynamicFriction", value);
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SetDynamicFriction(m_DynamicFriction);
    UpdateSceneDefaultIfNeeded();
}

void PhysicMaterial::SetStaticFriction(float value)
{
    m_StaticFriction = NotNegative(*this, "staticFriction", value);
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SetStaticFriction(m_StaticFriction);
    UpdateSceneDefaultIfNeeded();
}

void PhysicMaterial::SetBounciness(float value)
{
    // Both ends of the range are accepted; 1.2 is logged and stored as 1.
    m_Bounciness = value < 0.0f || value > 1.0f ? Corrected(*this, "bounciness", value, std::clamp(value, 0.0f, 1.0f)) : value;
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SetRestitution(m_Bounciness);
    UpdateSceneDefaultIfNeeded();
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    m_DynamicFriction2 = NotNegative(*this, "dynamicFriction2", value);
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SetDynamicFrictionV(m_DynamicFriction2);
    UpdateSceneDefaultIfNeeded();
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    m_StaticFriction2 = NotNegative(*this, "staticFriction2", value);
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SetStaticFrictionV(m_StaticFriction2);
    UpdateSceneDefaultIfNeeded();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    m_FrictionDirection2 = direction;
    UpdateAnisotropy();
    UpdateSceneDefaultIfNeeded();
}

PhysicMaterialCombine PhysicMaterial::GetFrictionCombine() const
{
    // A stored 1 is reported as 2, the reverse of what SetFrictionCombine did.
    return static_cast<PhysicMaterialCombine>(ConvertCombineModeNumbering(m_FrictionCombine));
}

PhysicMaterialCombine PhysicMaterial::GetBounceCombine() const
{
    return static_cast<PhysicMaterialCombine>(ConvertCombineModeNumbering(m_BounceCombine));
}

void PhysicMaterial::SetFrictionCombine(PhysicMaterialCombine mode)
{
    m_FrictionCombine = ConvertCombineModeNumbering(mode);
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SetFrictionCombineMode(ToKitMode(m_FrictionCombine));
    UpdateSceneDefaultIfNeeded();
}

void PhysicMaterial::SetBounceCombine(PhysicMaterialCombine mode)
{
    m_BounceCombine = ConvertCombineModeNumbering(mode);
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SetRestitutionCombineMode(ToKitMode(m_BounceCombine));
    UpdateSceneDefaultIfNeeded();
}

void PhysicMaterial::UpdateAnisotropy()
{
    if (m_SceneMaterial == nullptr)
        return;
    const float length = Magnitude(m_FrictionDirection2);
    // The current flags are read first so that only the anisotropic bit changes and the others are
    // kept.
    const uint32_t flags = m_SceneMaterial->GetFlags();
    if (length < kAnisotropyMinimumLength)
    {
        m_SceneMaterial->SetDirOfAnisotropy(Vector3f(0.0f, 0.0f, 0.0f));
        m_SceneMaterial->SetFlags(flags & ~PhysicsKit::kMaterialFlagAnisotropic);
    }
    else
    {
        // The kit gets a unit vector: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
        // m_FrictionDirection2 keeps the length it was given.
        m_SceneMaterial->SetDirOfAnisotropy(m_FrictionDirection2 / length);
        m_SceneMaterial->SetFlags(flags | PhysicsKit::kMaterialFlagAnisotropic);
    }
}

void PhysicMaterial::CopyToSceneDefault()
{
    PhysicsKit::Scene* scene = MainScene();
    if (scene == nullptr)
        return;
    // If there is no scene material to save from, the description keeps its initial values and the
    // scene's default is loaded with those.
    PhysicsKit::MaterialDesc desc;
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->SaveToDesc(desc);
    scene->GetMaterialFromIndex(0)->LoadFromDesc(desc);
}

bool PhysicMaterial::IsDefaultMaterial() const
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Compares identity, not values: a material with equal settings is not the default. Without a
    // manager no material is.
    return manager != nullptr && manager->GetCachedDefaultMaterial() == this;
}

void PhysicMaterial::UpdateSceneDefaultIfNeeded()
{
    if (IsDefaultMaterial())
        CopyToSceneDefault();
}

// Returns the material itself if this collider already owns it, otherwise a new copy. For a
// collider with ID 42, a shared material with owner 0 is copied and the copy gets owner 42;
// passing that copy in again returns it unchanged. With a null collider the owner is 0, so a
// material without an owner is returned as it is.
PhysicMaterial* PhysicMaterial::InstantiateForCollider(PhysicMaterial* material, Collider* collider)
{
    const int owner = collider != nullptr ? collider->GetInstanceID() : 0;
    if (material != nullptr && material->m_OwnerInstanceID == owner)
        return material;
    PhysicMaterial& instance =
        *static_cast<PhysicMaterial*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Gives every setting a value, which is all that a null source material leaves the instance
    // with.
    instance.Reset();
    if (material != nullptr)
    {
        instance.SetName((EngineString(material->GetName()) + " (Instance)").c_str());
        // The fields are copied directly, since the combine getters would convert the numbering.
        instance.m_FrictionCombine = material->m_FrictionCombine;
        instance.m_BounceCombine = material->m_BounceCombine;
        instance.m_DynamicFriction = material->m_DynamicFriction;
        instance.m_StaticFriction = material->m_StaticFriction;
        instance.m_Bounciness = material->m_Bounciness;
        instance.m_DynamicFriction2 = material->m_DynamicFriction2;
        instance.m_StaticFriction2 = material->m_StaticFriction2;
        instance.m_FrictionDirection2 = material->m_FrictionDirection2;
    }
    else
    {
        instance.SetName("Default (Instance)");
    }
    instance.m_OwnerInstanceID = owner;
    // Comes last because it builds the scene material from the fields filled in above.
    instance.AwakeAfterLoad(kDefaultAwakeFromLoad);
    return &instance;
}
