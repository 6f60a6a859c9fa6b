/*
 * Connects animation curves to the blend-shape weights of a skinned mesh renderer.
 * ParseAttributeName turns a curve name into a hash, BindToTarget turns that hash into a channel
 * index on one renderer's mesh, and the float getter and setter then use the index directly. Two
 * further methods translate between serialized property paths and curve names. One binding
 * instance is owned here and handed to the animation registry.
 */
#include "Runtime/Filters/BlendshapePropertyBinding.h"

#include <cstdlib>
#include <cstring>
#include <zlib.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Mesh/BlendShapeChannels.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr char kPrefix[] = "blendShape.";
constexpr char kWeightPath[] = "m_BlendShapeWeights.Array.data[";

constinit OwnedPtr<BlendshapePropertyBinding, kMemBaseObject> s_Binding;

// Gives null for any component that is not a skinned mesh renderer, so the callers treat a wrong
// type and a missing mesh alike.
SkinnedMeshRenderer* AsSkinnedRenderer(Tamso::Component& component)
{
    return Object::IsDerivedFromClassID(component.GetClassID(), ClassID(SkinnedMeshRenderer))
               ? static_cast<SkinnedMeshRenderer*>(&component)
               : nullptr;
}
}

float BlendshapePropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    // The cast is unchecked: it relies on BindToTarget having verified the target's class. The
    // attribute is the channel index by now, not the name hash.
    return static_cast<SkinnedMeshRenderer*>(bound.target)->GetBlendShapeWeight(int(bound.attribute));
}

void BlendshapePropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    static_cast<SkinnedMeshRenderer*>(bound.target)->SetBlendShapeWeight(int(bound.attribute), value);
}

bool BlendshapePropertyBinding::ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const
{
    const size_t prefix = sizeof(kPrefix) - 1;
    // Object reference curves are refused because weights are floats, and a bare "blendShape." is
    // refused because it names no channel.
    if (isObjectReference || std::strncmp(name, kPrefix, prefix) != 0 || name[prefix] == '\0')
        return false;
    const char* const channel = name + prefix;
    // The inner crc32 call with a null buffer yields zlib's starting value. Only the part after
    // the prefix is hashed, so "blendShape.Smile" gives the CRC of "Smile".
    attribute = uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(channel), uInt(std::strlen(channel))));
    return true;
}

int BlendshapePropertyBinding::BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const
{
    SkinnedMeshRenderer* const renderer = AsSkinnedRenderer(target);
    Mesh* const mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const int channel = GetChannelIndexByNameHash(mesh->GetBlendShapeData(), attribute);
    if (channel == -1)
        return -1;
    // The bound curve is written only once a channel is found, so a return of -1 leaves it as it
    // was. The index belongs to the mesh the renderer has at this moment.
    bound.target = &target;
    bound.attribute = uint32_t(channel);
    bound.binding = this;
    return kAnimationBoundFloat;
}

EngineString BlendshapePropertyBinding::PropertyPathToAttributeName(Tamso::Component& target, const char* path) const
{
    const size_t prefix = sizeof(kWeightPath) - 1;
    if (std::strncmp(path, kWeightPath, prefix) != 0)
        return EngineString();
    // atoi stops at the closing bracket: "m_BlendShapeWeights.Array.data[3]" gives 3, and the
    // result is "blendShape." followed by the name of channel 3.
    const int index = std::atoi(path + prefix);
    SkinnedMeshRenderer* const renderer = AsSkinnedRenderer(target);
    Mesh* const mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr || index < 0 || size_t(index) >= mesh->GetBlendShapeData().channels.size())
        return EngineString();
    return EngineString(kPrefix) + GetChannelName(mesh->GetBlendShapeData(), index);
}

// Expects the channel index that BindToTarget stored, not the hash: 3 gives
// "m_BlendShapeWeights.Array.data[3]".
EngineString BlendshapePropertyBinding::AttributeToPropertyPath(uint32_t channelIndex) const
{
    return FormatString("%s%u]", kWeightPath, channelIndex);
}

void CreateBlendshapePropertyBinding()
{
    DestroyBlendshapePropertyBinding();
    s_Binding = TAMSO_NEW_OWNED(BlendshapePropertyBinding, kMemBaseObject)();
    // The registry gets a plain pointer while s_Binding keeps ownership. Without a registry the
    // binding still exists but is not registered.
    if (IAnimationBindingRegistry* const registry = Seams::Get<IAnimationBindingRegistry>())
        registry->RegisterBinding(ClassID(SkinnedMeshRenderer), kBlendShapeWeightBinding, s_Binding.get());
}

void DestroyBlendshapePropertyBinding()
{
    DestroyOwned(s_Binding);
}
