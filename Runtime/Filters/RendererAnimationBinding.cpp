/*
 * Turns animation curves aimed at renderers into reads and writes of material slots and material
 * properties. A curve's name first goes through ParseAttributeName, which packs what it drives
 * into a 32-bit attribute; BindToTarget then stores target and attribute in a BoundCurve, and the
 * get and set calls work from that record. For property curves the packed word holds the name's
 * hash until binding swaps it for the property ID, so a parsed attribute has to be bound before it
 * is sampled. The two binding objects are owned here, and the registry receives plain pointers to
 * them.
 */
#include "Runtime/Filters/RendererAnimationBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr char kMaterialPropertyPrefix[] = "material.";

constinit OwnedPtr<RendererAnimationBinding, kMemBaseObject> s_MaterialReference;
constinit OwnedPtr<RendererMaterialAnimationBinding, kMemBaseObject> s_MaterialProperty;

// The cast is unchecked, so bound.target must be a renderer; the bindings are registered under the
// Renderer class for that reason.
Renderer& TargetRenderer(const BoundCurve& bound)
{
    return *static_cast<Renderer*>(bound.target);
}

// The kind and component a component letter stands for; false for any other letter.
bool ParseComponentLetter(char letter, uint32_t& kind, uint32_t& component)
{
    const char* const colors = "rgba";
    const char* const vectors = "xyzw";
    // Both alphabets are walked together and the position of the letter is its component: 'b'
    // gives colour component 2, 'w' gives vector component 3.
    for (uint32_t i = 0; i < 4; ++i)
    {
        if (letter == colors[i])
        {
            kind = RendererMaterialAnimationBinding::kColorComponent;
            component = i;
            return true;
        }
        if (letter == vectors[i])
        {
            kind = RendererMaterialAnimationBinding::kVectorComponent;
            component = i;
            return true;
        }
    }
    return false;
}
}

// ---- material slots ----

void RendererAnimationBinding::SetObjectReference(const BoundCurve& bound, int instanceID) const
{
    Renderer& renderer = TargetRenderer(bound);
    // The slot is checked at each write because the material count can change after binding. The
    // unsigned comparison also refuses an attribute that began as a negative slot, since it wraps
    // to a huge number.
    if (bound.attribute < uint32_t(renderer.GetMaterialCount()))
        renderer.SetMaterial(PPtr<Tamso::Material>(instanceID), int(bound.attribute));
}

int RendererAnimationBinding::GetObjectReference(const BoundCurve& bound) const
{
    const Renderer& renderer = TargetRenderer(bound);
    return bound.attribute < uint32_t(renderer.GetMaterialCount())
               ? renderer.GetMaterial(int(bound.attribute)).GetInstanceID()
               : 0;
}

bool RendererAnimationBinding::ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const
{
    if (std::strchr(name, '[') == nullptr || std::strchr(name, ']') == nullptr ||
        std::strncmp(name, kMaterialSlotPrefix, sizeof(kMaterialSlotPrefix) - 1) != 0)
        return false;
    // atoi stops at the closing bracket, so "m_Materials.Array.data[2]" yields slot 2. No upper
    // limit is checked here, as the renderer is not known yet; the reference calls do that.
    const int slot = std::atoi(name + sizeof(kMaterialSlotPrefix) - 1);
    if (slot == -1 || !isObjectReference)
        return false;
    attribute = uint32_t(slot);
    return true;
}

int RendererAnimationBinding::BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const
{
    bound.target = &target;
    bound.attribute = attribute;
    bound.binding = this;
    return ClassID(Material);
}

// ---- material properties ----

bool RendererMaterialAnimationBinding::ParseAttributeName(const char* name, bool isObjectReference,
                                                         uint32_t& attribute) const
{
    if (isObjectReference || std::strncmp(name, kMaterialPropertyPrefix, sizeof(kMaterialPropertyPrefix) - 1) != 0)
        return false;
    const char* const rest = name + sizeof(kMaterialPropertyPrefix) - 1;
    const char* const dot = std::strchr(rest, '.');
    if (dot == nullptr)
    {
        // Without a dot the whole rest is the property name and the curve drives a float; the
        // component bits stay 0. The OR needs a hash that leaves bits 28 to 31 clear.
        attribute = GetPropertyNameHash(rest) | uint32_t(kFloat) << 30;
        return true;
    }
    uint32_t kind = 0;
    uint32_t component = 0;
    // Exactly one letter may follow the dot. Testing dot[1] for the terminator first keeps dot[2]
    // from being read past the end of the string.
    if (dot[1] == '\0' || dot[2] != '\0' || !ParseComponentLetter(dot[1], kind, component))
        return false;
    const EngineString propertyName(rest, size_t(dot - rest));
    // For "material._Color.g" the hash is taken of "_Color" alone, kind is 1 and component is 1,
    // so the hash is combined with 0x50000000.
    attribute = GetPropertyNameHash(propertyName.c_str()) | kind << 30 | component << 28;
    return true;
}

int RendererMaterialAnimationBinding::BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const
{
    const int property = FindPropertyByHash(attribute & 0x0FFFFFFFu);
    bound.target = &target;
    // The top four bits, kind and component, pass through unchanged while the low 28 change from
    // hash to property ID. Masking the ID keeps a negative one out of those bits: -1 would become
    // 0x0FFFFFFF.
    bound.attribute = (uint32_t(property) & 0x0FFFFFFFu) | (attribute & 0xF0000000u);
    bound.binding = this;
    return kAnimationBoundFloat;
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundCurve& bound) const
{
    Renderer& renderer = TargetRenderer(bound);
    const int property = GetProperty(bound.attribute);
    const int component = GetComponent(bound.attribute);
    const Kind kind = GetKind(bound.attribute);
    // The renderer's own block wins over the materials, as it holds what SetFloatValue wrote. A
    // property missing from the block falls through to the materials.
    if (const MaterialPropertyBlock* const block = renderer.GetCustomProperties())
    {
        if (kind == kVectorComponent)
        {
            if (const float* const vector = block->FindVector(property))
                return vector[component];
        }
        else if (kind == kColorComponent)
        {
            ColorRGBAf color;
            if (block->GetColor(property, color))
                return color.GetPtr()[component];
        }
        else if (kind == kFloat)
        {
            if (const float* const value = block->FindFloat(property))
                return *value;
        }
    }
    // The first material that has the property decides the value, even when a later slot holds a
    // different one. Empty slots are skipped, and 0 is returned when no material has it.
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Tamso::Material* const material = renderer.GetMaterial(slot);
        if (material == nullptr || !material->HasProperty(property))
            continue;
        // A vector is read as it was set; only colours go back to gamma space.
        if (kind == kVectorComponent)
        {
            const ShaderScript::PropertySheet* const sheet = material->GetProperties();
            const Vector4f* const vector = sheet != nullptr ? sheet->FindVector(property) : nullptr;
            return vector != nullptr ? vector->GetPtr()[component] : 0.0f;
        }
        if (kind == kColorComponent)
            return material->GetColor(property).GetPtr()[component];
        return material->GetFloat(property);
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    Renderer& renderer = TargetRenderer(bound);
    // The block is made on the first write, so the materials shared with other renderers keep
    // their values. A colour or vector curve writes one component, hence four curves together
    // animate a whole colour.
    MaterialPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
    const int property = GetProperty(bound.attribute);
    const int component = GetComponent(bound.attribute);
    switch (GetKind(bound.attribute))
    {
    case kVectorComponent: block.SetVectorComponent(property, value, 4, component); break;
    case kColorComponent: block.SetColorComponent(property, value, 4, component); break;
    case kFloat: block.SetFloat(property, value); break;
    default: break;
    }
    // Must follow the write, because the hash describes the block's contents.
    renderer.UpdatePropertyBlockHash();
}

void CreateRendererAnimationBindings()
{
    // Frees an earlier pair first, so a repeated call leaves one live pair.
    DestroyRendererAnimationBindings();
    s_MaterialReference = TAMSO_NEW_OWNED(RendererAnimationBinding, kMemBaseObject)();
    s_MaterialProperty = TAMSO_NEW_OWNED(RendererMaterialAnimationBinding, kMemBaseObject)();
    if (IAnimationBindingRegistry* const registry = Seams::Get<IAnimationBindingRegistry>())
    {
        registry->RegisterBinding(ClassID(Renderer), kRendererMaterialReferenceBinding, s_MaterialReference.get());
        registry->RegisterBinding(ClassID(Renderer), kRendererMaterialPropertyBinding, s_MaterialProperty.get());
    }
}

void DestroyRendererAnimationBindings()
{
    DestroyOwned(s_MaterialReference);
    DestroyOwned(s_MaterialProperty);
}
