/*
 * Holds a surface material's settings and works out the values a touching pair shares. The calls
 * that can refuse input check it before they write, so a refused call leaves the stored
 * description as it was. CombineMaterials reads two descriptions and puts restitution and both
 * frictions through CombineMaterialValues.
 */
#include "Platform/PhysicsKit/PhysicsMaterial.h"

#include <algorithm>

#include "Platform/PhysicsKit/KitErrors.h"

namespace PhysicsKit
{
void Material::LoadFromDesc(const MaterialDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Material::LoadFromDesc: the description is not valid");
        return;
    }
    m_Desc = desc;
}

void Material::SetFrictionCombineMode(CombineMode mode)
{
    // A stray large mode must not be stored: CombineMaterialValues takes the larger mode, so it
    // would override the other material's choice and end in the default average.
    if (!IsCombineMode(mode))
    {
        KIT_ERROR(kErrorInvalidParameter, "Material::SetFrictionCombineMode: unknown combine mode");
        return;
    }
    m_Desc.frictionCombineMode = mode;
}

void Material::SetRestitutionCombineMode(CombineMode mode)
{
    if (!IsCombineMode(mode))
    {
        KIT_ERROR(kErrorInvalidParameter, "Material::SetRestitutionCombineMode: unknown combine mode");
        return;
    }
    m_Desc.restitutionCombineMode = mode;
}

float CombineMaterialValues(float a, CombineMode modeA, float b, CombineMode modeB)
{
    // Clamped first, or two negatives would multiply to a positive: -0.5 and -0.5 to 0.25.
    a = std::max(a, 0.0f);
    b = std::max(b, 0.0f);
    // The numeric order of the CombineMode values is the precedence. For 0.5 and 0.8, multiply
    // gives 0.4 and average 0.65.
    switch (std::max(modeA, modeB))
    {
        case kCombineMinimum:
            return std::min(a, b);
        case kCombineMultiply:
            return a * b;
        case kCombineMaximum:
            return std::max(a, b);
        case kCombineAverage:
        default:
            return (a + b) * 0.5f;
    }
}

CombinedMaterial CombineMaterials(const Material& a, const Material& b)
{
    const MaterialDesc& da = a.GetDesc();
    const MaterialDesc& db = b.GetDesc();
    CombinedMaterial combined;
    // Set before the friction flag is tested, so a frictionless pair still gets its restitution.
    // The cap turns a maximum of 1.5 and 0.2 into 1.
    combined.restitution = std::min(
        1.0f, CombineMaterialValues(da.restitution, da.restitutionCombineMode, db.restitution, db.restitutionCombineMode));
    // The flag on either material is enough to remove friction for the pair.
    if (((da.flags | db.flags) & kMaterialFlagDisableFriction) != 0)
    {
        combined.staticFriction = 0.0f;
        combined.dynamicFriction = 0.0f;
        return combined;
    }
    // An anisotropic material offers the larger of its two pairs; the body's anisotropic
    // scaling takes it down across the direction (Scene's anisotropy pass).
    const auto staticOf = [](const MaterialDesc& d) {
        return (d.flags & kMaterialFlagAnisotropic) ? std::max(d.staticFriction, d.staticFrictionV) : d.staticFriction;
    };
    const auto dynamicOf = [](const MaterialDesc& d) {
        return (d.flags & kMaterialFlagAnisotropic) ? std::max(d.dynamicFriction, d.dynamicFrictionV) : d.dynamicFriction;
    };
    combined.staticFriction = CombineMaterialValues(staticOf(da), da.frictionCombineMode, staticOf(db), db.frictionCombineMode);
    combined.dynamicFriction =
        CombineMaterialValues(dynamicOf(da), da.frictionCombineMode, dynamicOf(db), db.frictionCombineMode);
    return combined;
}
}
