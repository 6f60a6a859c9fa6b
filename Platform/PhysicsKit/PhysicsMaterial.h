#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsDescs.h"

namespace PhysicsKit
{
// A surface material of one scene, named by shapes through its 16-bit index.
class Material
{
public:
    Material(Scene& scene, uint16_t index, const MaterialDesc& desc) : m_Scene(scene), m_Index(index), m_Desc(desc) {}
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    Scene& GetScene() const { return m_Scene; }
    uint16_t GetMaterialIndex() const { return m_Index; }

    // An invalid description is refused with an error and changes nothing.
    void LoadFromDesc(const MaterialDesc& desc);
    void SaveToDesc(MaterialDesc& desc) const { desc = m_Desc; }

    void SetDynamicFriction(float value) { m_Desc.dynamicFriction = value; }
    float GetDynamicFriction() const { return m_Desc.dynamicFriction; }
    void SetStaticFriction(float value) { m_Desc.staticFriction = value; }
    float GetStaticFriction() const { return m_Desc.staticFriction; }
    void SetRestitution(float value) { m_Desc.restitution = value; }
    float GetRestitution() const { return m_Desc.restitution; }
    void SetDynamicFrictionV(float value) { m_Desc.dynamicFrictionV = value; }
    float GetDynamicFrictionV() const { return m_Desc.dynamicFrictionV; }
    void SetStaticFrictionV(float value) { m_Desc.staticFrictionV = value; }
    float GetStaticFrictionV() const { return m_Desc.staticFrictionV; }
    // In the local frame of the shapes; used while the anisotropic flag is set.
    void SetDirOfAnisotropy(const Vector3f& direction) { m_Desc.dirOfAnisotropy = direction; }
    Vector3f GetDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
    void SetFlags(uint32_t flags) { m_Desc.flags = flags; }
    uint32_t GetFlags() const { return m_Desc.flags; }
    // A mode outside CombineMode is refused with an error.
    void SetFrictionCombineMode(CombineMode mode);
    CombineMode GetFrictionCombineMode() const { return m_Desc.frictionCombineMode; }
    void SetRestitutionCombineMode(CombineMode mode);
    CombineMode GetRestitutionCombineMode() const { return m_Desc.restitutionCombineMode; }

    const MaterialDesc& GetDesc() const { return m_Desc; }

private:
    Scene& m_Scene;
    uint16_t m_Index;
    MaterialDesc m_Desc;
};

// Two values by the larger of the two modes; negative values count as zero.
float CombineMaterialValues(float a, CombineMode modeA, float b, CombineMode modeB);

// What a contact between two materials uses: one friction coefficient per point, the static
// one below kStaticFrictionSpeed of sliding and the dynamic one above.
struct CombinedMaterial
{
    float staticFriction;
    float dynamicFriction;
    float restitution;
};
inline constexpr float kStaticFrictionSpeed = 0.01f;
CombinedMaterial CombineMaterials(const Material& a, const Material& b);
}
