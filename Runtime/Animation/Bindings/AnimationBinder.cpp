/*
 * Resolves animation curves to the places they write and later writes float values there. Binding
 * walks from a root transform along the curve's path to an object, then turns the attribute into a
 * kind and a value, which is an address, a field offset or a material index depending on the kind.
 * SetFloatValue decodes the same fields, so the packing on both sides must agree. BindCurves also
 * marks animated transforms and gathers the topmost ones. One global binder, created and destroyed
 * by engine callbacks, keeps type trees between bindings.
 */
#include "Runtime/Animation/Bindings/AnimationBinder.h"

#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Animation/Bindings/CurveID.h"
#include "Runtime/Mesh/BlendShapeChannels.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Both ends are exclusive: 0.001 and -0.001 still read as false, while 0.002 and -1 read as true.
constexpr float kBoolThreshold = 0.001f;
// The shader property index the material kinds keep in bits 4 to 23.
constexpr uint32_t kPropertyIndexBits = 0xFFFFF;
// The kind occupies the bits below 4. A material property with index 5 and component 2 packs as
// 0x20000050 plus its kind.
constexpr uint32_t kPropertyShift = 4;
constexpr uint32_t kComponentShift = 28;
// A blend shape curve has no component, so its channel takes all the bits above the kind: channel
// 3 is stored as 0x30.
constexpr uint32_t kChannelShift = 4;
constexpr char kBlendShapePrefix[] = "blendShape.";

// Constant initialization keeps this pointer out of the order in which static objects are
// constructed; it stays empty until the creation callback runs.
constinit OwnedPtr<AnimationBinder, kMemAnimation> s_AnimationBinder;

void CreateAnimationBinder()
{
    s_AnimationBinder = TAMSO_NEW_OWNED(AnimationBinder, kMemAnimation)();
}

void DestroyAnimationBinder()
{
    DestroyOwned(s_AnimationBinder);
}

const RegisterInitCleanupCallbacks s_AnimationBinderCallbacks(&CreateAnimationBinder, &DestroyAnimationBinder, 0);

bool IsBoolValue(float value)
{
    return value > kBoolThreshold || value < -kBoolThreshold;
}

// The material index of "[n]." at the start of a material attribute: decimal digits, then an
// optional "]". Anything else (a sign, a letter, no digits) fails; so does a "[" without ".".
bool ParseMaterialIndex(const char* attribute, uintptr_t& index, const char*& property)
{
    // Without a bracket the whole attribute is the property and the first material is meant.
    // "[12]._Color.r" gives index 12 and the property "_Color.r".
    if (attribute[0] != '[')
    {
        index = 0;
        property = attribute;
        return true;
    }
    // The first dot ends the index part; a later one belongs to the property's component suffix.
    const char* const dot = std::strchr(attribute, '.');
    if (dot == nullptr)
        return false;
    const char* at = attribute + 1;
    uintptr_t parsed = 0;
    if (at == dot || *at < '0' || *at > '9')
        return false;
    // Growth stops once the number passes 32 bits, so a long run of digits cannot wrap around a
    // 64-bit uintptr_t. The remaining digits are still consumed, and the oversized index fails the
    // material count test when a value is set.
    for (; at < dot && *at >= '0' && *at <= '9'; ++at)
        parsed = parsed > UINT32_MAX ? parsed : parsed * 10 + static_cast<uintptr_t>(*at - '0');
    if (at < dot && *at == ']')
        ++at;
    if (at != dot)
        return false;
    index = parsed;
    property = dot + 1;
    return true;
}

// The kind and component a material property's suffix names: none is a float property; ".x"
// ".r" (only as the last letter) ".g" ".y" ".b" ".z" ".a" ".w" a vector component; ".o..." and
// ".s..." the texture's offset and scale, x or y by the attribute's last letter.
bool ParseMaterialComponent(const char* suffix, char lastLetter, uint32_t& kind, uint32_t& component)
{
    if (suffix == nullptr)
    {
        kind = kBindMaterialFloat;
        component = 0;
        return true;
    }
    kind = kBindMaterialVector;
    // The suffix starts at its dot, so the letter is at position 1. A bare trailing dot has the
    // terminator there and fails in the default case.
    switch (suffix[1])
    {
    case 'x':
        component = 0;
        return true;
    case 'r':
        component = 0;
        return suffix[2] == '\0';
    case 'g':
    case 'y':
        component = 1;
        return true;
    case 'b':
    case 'z':
        component = 2;
        return true;
    case 'a':
    case 'w':
        component = 3;
        return true;
    case 'o':
        // Scale and offset share one four-part value, scale in components 0 and 1 and offset in 2
        // and 3: ".offset.x" gives 2 and ".scale.y" gives 1.
        kind = kBindMaterialPlacement;
        component = lastLetter == 'x' ? 2 : 3;
        return true;
    case 's':
        kind = kBindMaterialPlacement;
        component = lastLetter == 'x' ? 0 : 1;
        return true;
    default:
        return false;
    }
}

bool BindMaterialProperty(const char* attribute, AnimationBoundCurve& out)
{
    uintptr_t materialIndex = 0;
    const char* property = nullptr;
    if (!ParseMaterialIndex(attribute, materialIndex, property))
        return false;
    // Searched in the property and not in the attribute, whose first dot may be the one that
    // closes the index.
    const char* const suffix = std::strchr(property, '.');
    uint32_t kind = 0;
    uint32_t component = 0;
    const size_t length = std::strlen(attribute);
    if (!ParseMaterialComponent(suffix, length != 0 ? attribute[length - 1] : '\0', kind, component))
        return false;
    FastPropertyName name;
    // Cuts the component suffix off, so "_Color.g" is looked up as "_Color".
    const EngineString propertyName(property, suffix != nullptr ? static_cast<size_t>(suffix - property) : std::strlen(property));
    name.Init(propertyName.c_str());
    // The index must survive its 20 bits: the device's tagged built-in names and numbers past
    // 2^20 would write another property.
    if (name.index < 0 || static_cast<uint32_t>(name.index) > kPropertyIndexBits)
        return false;
    out.type = kind | static_cast<uint32_t>(name.index) << kPropertyShift | component << kComponentShift;
    // The pointer field carries the material's index as a plain number here, and SetMaterialValue
    // casts it back; it must never be dereferenced.
    out.value = reinterpret_cast<void*>(materialIndex);
    return true;
}

// The binding kind of a serialized field by its type name; false for kinds that cannot be animated.
bool SerializedFieldKind(const TypeTree& field, uint32_t& kind)
{
    // The names are those of the type tree. A UInt8 counts as a bool only when its flag says so,
    // since a plain byte may hold other numbers.
    if (field.m_Type == "float")
        kind = kBindFloat;
    else if (field.m_Type == "bool" || (field.m_Type == "UInt8" && (field.m_MetaFlags & kMetaFlagIntegerAsBool) != 0))
        kind = kBindBool;
    else if (field.m_Type == "PPtr<Material>")
        kind = kBindMaterialReference;
    else if (field.m_Type == "PPtr<Sprite>")
        kind = kBindSpriteReference;
    else
        return false;
    return true;
}

Object* FindTarget(Transform& transform, int classID, Object* script)
{
    Tamso::GameObject* const gameObject = transform.GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    if (classID == ClassID(GameObject))
        return gameObject;
    // Material curves bind to the renderer that holds the materials, because a material is not a
    // component of the game object.
    return QueryComponentByTypeOrScript(*gameObject, classID == ClassID(Material) ? ClassID(Renderer) : classID, script);
}

// Covers the whole hierarchy below the transform, so markers of an earlier binding can't pass for
// animated transforms in this one.
void ClearAnimatedMarkers(Transform& transform)
{
    transform.SetAnimatedMarker(false);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (Transform* const child = transform.GetChild(i))
            ClearAnimatedMarkers(*child);
    }
}

void CollectAnimatedRoots(Transform& transform, AnimatedTransforms& roots)
{
    if (transform.HasAnimatedMarker())
    {
        roots.push_back(&transform);
        // Stops at the first marked transform on each branch. If both a parent and its child are
        // animated, only the parent is listed, and a walk from it still reaches the child.
        return;
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (Transform* const child = transform.GetChild(i))
            CollectAnimatedRoots(*child, roots);
    }
}

// Where a script field lies now: the current managed instance of the class it was bound in.
void* ScriptFieldAddress(const AnimationBoundCurve& bound)
{
    const MonoBehaviour& behaviour = *static_cast<const MonoBehaviour*>(bound.target);
    const ScriptingObjectPtr instance = behaviour.GetInstance();
    // The stored offset has a meaning only within the class it was taken from, so a missing
    // instance or another class gives no address, and the write is then reported as failed.
    if (instance == nullptr || behaviour.GetClass() != bound.managedClass)
        return nullptr;
    return reinterpret_cast<char*>(instance) + reinterpret_cast<uintptr_t>(bound.value);
}

bool SetMaterialValue(const AnimationBoundCurve& bound, float value)
{
    Renderer& renderer = *static_cast<Renderer*>(bound.target);
    const uintptr_t materialIndex = reinterpret_cast<uintptr_t>(bound.value);
    // Checked on every write, because the number of materials can change after the curve was
    // bound.
    if (materialIndex >= static_cast<uint32_t>(renderer.GetMaterialCount()))
        return false;
    Tamso::Material* const material = renderer.GetInstantiatedMaterial(static_cast<int>(materialIndex));
    if (material == nullptr)
        return false;
    const int property = static_cast<int>((bound.type >> kPropertyShift) & kPropertyIndexBits);
    // The component lies in the top bits, so the shift alone isolates it, while the property index
    // above needs its mask.
    const int component = static_cast<int>(bound.type >> kComponentShift);
    switch (bound.GetKind())
    {
    case kBindMaterialFloat:
        material->SetFloat(property, value);
        break;
    case kBindMaterialVector:
        material->SetColorComponent(property, component, value);
        break;
    // Stands for the placement kind: SetFloatValue sends just the three material kinds here.
    default:
        material->SetTexturePlacementComponent(property, component, value);
        break;
    }
    return true;
}
}

AnimationBinder& GetAnimationBinder()
{
    // Valid from the creation callback until the destruction callback; outside that span there is
    // no binder to refer to.
    return *s_AnimationBinder;
}

AnimationBinder::~AnimationBinder() = default;

// A curve's class may be a base of the target's (a renderer or collider curve), whose fields lie
// where the target's own class puts them: the tree is kept by that class.
const TypeTree& AnimationBinder::GetCachedTypeTree(Object& target)
{
    const int classID = target.GetClassID();
    const TypeTreeCache::const_iterator found = m_TypeTrees.find(classID);
    if (found != m_TypeTrees.end())
        return *found->second;
    OwnedPtr<TypeTree, kMemAnimation> tree = TAMSO_NEW_OWNED(TypeTree, kMemAnimation)();
    // Built from the first object seen of the class and reused for the others, which works because
    // the stored offsets count from the object's start.
    BuildObjectTypeTree(target, *tree);
    return *m_TypeTrees.emplace(classID, std::move(tree)).first->second;
}

bool AnimationBinder::BindSerializedField(int classID, Object& target, const char* attribute, AnimationBoundCurve& out)
{
    const bool script = classID == ClassID(MonoBehaviour);
    // Declared outside the branch because the field found below points into it; it must live until
    // the field has been read.
    TypeTree scriptTree;
    if (script)
    {
        // A script's fields depend on its class and instance: its tree is never kept.
        if (static_cast<MonoBehaviour&>(target).GetInstance() == nullptr)
            return false;
        BuildObjectTypeTree(target, scriptTree);
    }
    const TypeTree& tree = script ? scriptTree : GetCachedTypeTree(target);
    const TypeTree* const field = TypeTree::FindByPath(tree, attribute);
    uint32_t kind = 0;
    if (field == nullptr || !SerializedFieldKind(*field, kind))
        return false;
    // An offset of -1 marks a field that has no place in the native object. Otherwise the value is
    // a direct address, and the null class tells SetFloatValue to use it as such.
    if (field->m_ByteOffset != -1)
    {
        out.value = reinterpret_cast<char*>(&target) + field->m_ByteOffset;
        out.managedClass = nullptr;
    }
    else
    {
        // A script field is kept by where it lies in the managed instance, not by its address:
        // the instance may be made again or moved.
        if (!script)
            return false;
        const MonoBehaviour& behaviour = static_cast<const MonoBehaviour&>(target);
        const int offset = behaviour.GetInstanceFieldOffset(field->m_DataPointer, kind == kBindFloat ? sizeof(float) : 1);
        if (offset < 0)
            return false;
        // Stores the offset in the pointer field, and the class beside it marks it as an offset.
        // ScriptFieldAddress adds it to the current instance at each write.
        out.value = reinterpret_cast<void*>(static_cast<uintptr_t>(offset));
        out.managedClass = behaviour.GetClass();
    }
    out.type = kind;
    return true;
}

bool AnimationBinder::BindAttribute(int classID, Object& target, const char* attribute, AnimationBoundCurve& out)
{
    // Attributes with their own kinds are tried first. What they do not recognize goes on to the
    // serialized fields, except for materials, whose result is final.
    switch (classID)
    {
    case ClassID(GameObject):
        if (std::strcmp(attribute, "m_IsActive") == 0)
        {
            out.type = kBindGameObjectActive;
            out.value = &target;
            return true;
        }
        break;
    case ClassID(Transform):
    {
        Transform& transform = static_cast<Transform&>(target);
        if (std::strcmp(attribute, "m_LocalPosition") == 0)
        {
            out.type = kBindLocalPosition;
            // Binds the transform's own storage. SetFloatValue rejects these three kinds, since a
            // position, rotation or scale is more than one float.
            out.value = &transform.GetLocalPositionStorage();
            return true;
        }
        if (std::strcmp(attribute, "m_LocalRotation") == 0)
        {
            out.type = kBindLocalRotation;
            out.value = &transform.GetLocalRotationStorage();
            return true;
        }
        if (std::strcmp(attribute, "m_LocalScale") == 0)
        {
            out.type = kBindLocalScale;
            out.value = &transform.GetLocalScaleStorage();
            return true;
        }
        break;
    }
    case ClassID(Material):
        return BindMaterialProperty(attribute, out);
    case ClassID(SkinnedMeshRenderer):
        if (std::strncmp(attribute, kBlendShapePrefix, sizeof(kBlendShapePrefix) - 1) == 0)
        {
            const Mesh* const mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
            // Skips the prefix without its terminator, so "blendShape.smile" looks up the channel
            // "smile". With no mesh or no such channel the attribute is still tried as a
            // serialized field.
            const int channel = mesh != nullptr ? GetChannelIndex(mesh->GetBlendShapeData(), attribute + sizeof(kBlendShapePrefix) - 1) : -1;
            if (channel >= 0)
            {
                out.type = kBindBlendShape | static_cast<uint32_t>(channel) << kChannelShift;
                out.value = &target;
                return true;
            }
        }
        break;
    default:
        break;
    }
    return BindSerializedField(classID, target, attribute, out);
}

bool AnimationBinder::BindCurve(const CurveID& id, AnimationBoundCurve& out, Transform& root)
{
    // An empty path means the root itself, so no search is made.
    Transform* const transform = id.path[0] == '\0' ? &root : root.FindRelativeByPath(id.path);
    if (transform == nullptr)
        return false;
    Object* const target = FindTarget(*transform, id.classID, id.script);
    if (target == nullptr)
        return false;
    // Filled in a local and copied at the end, so a failed binding leaves the caller's curve
    // unchanged. The state mask is the one value taken over from it.
    AnimationBoundCurve bound;
    bound.stateMask = out.stateMask;
    if (!BindAttribute(id.classID, *target, id.attribute, bound))
        return false;
    bound.target = target;
    bound.targetInstanceID = target->GetInstanceID();
    out = bound;
    return true;
}

void AnimationBinder::BindCurves(const CurveIDLookup& ids, Transform& root, AnimationBoundCurves& out, AnimatedTransforms& roots,
                                 uint32_t& mask)
{
    // One slot per curve index, so a curve that fails to bind keeps its place and the indices of
    // the others stay valid.
    out.resize_initialized(static_cast<size_t>(ids.GetIndexCount()), AnimationBoundCurve());
    roots.clear();
    mask = 0;
    // The order matters: old markers are cleared first, the loop sets new ones, and the roots are
    // collected once all curves are bound.
    ClearAnimatedMarkers(root);
    ids.ForEach([&](const CurveID& id, int index) {
        AnimationBoundCurve bound;
        if (!BindCurve(id, bound, root))
        {
            // Resets the slot explicitly, so it does not depend on what the array held before.
            out[index] = AnimationBoundCurve();
            return;
        }
        if (id.classID == ClassID(Transform))
        {
            // Any bound transform curve marks its transform, even one bound as a serialized field,
            // which then adds no bit to the mask.
            static_cast<Transform*>(bound.target)->SetAnimatedMarker(true);
            switch (bound.GetKind())
            {
            case kBindLocalPosition:
                mask |= kAnimatesPosition;
                break;
            case kBindLocalRotation:
                mask |= kAnimatesRotation;
                break;
            case kBindLocalScale:
                mask |= kAnimatesScale;
                break;
            default:
                break;
            }
        }
        out[index] = bound;
    });
    CollectAnimatedRoots(root, roots);
}

bool SetFloatValue(const AnimationBoundCurve& bound, float value)
{
    switch (bound.GetKind())
    {
    case kBindFloat:
    case kBindBool:
    {
        // A managed class means the value is an offset to be resolved now; without one it is the
        // address itself.
        void* const address = bound.managedClass != nullptr ? ScriptFieldAddress(bound) : bound.value;
        if (address == nullptr)
            return false;
        // Copied as bytes, since the address is untyped. The bool branch writes a single byte that
        // is exactly 0 or 1, whatever the curve's value.
        if (bound.GetKind() == kBindFloat)
            std::memcpy(address, &value, sizeof(value));
        else
            *static_cast<uint8_t*>(address) = IsBoolValue(value) ? 1 : 0;
        return true;
    }
    case kBindBlendShape:
        static_cast<SkinnedMeshRenderer*>(bound.target)->SetBlendShapeWeight(static_cast<int>(bound.type >> kChannelShift), value);
        return true;
    case kBindGameObjectActive:
        static_cast<Tamso::GameObject*>(bound.target)->SetActive(IsBoolValue(value));
        return true;
    case kBindMaterialFloat:
    case kBindMaterialVector:
    case kBindMaterialPlacement:
        return SetMaterialValue(bound, value);
    // Transform kinds and the material and sprite references cannot take a single float, so the
    // caller learns that nothing was written.
    default:
        return false;
    }
}

void NotifyPropertyChanged(const AnimationBoundCurve& bound)
{
    // These two kinds are written straight into memory, so the target has not noticed the change
    // and is told here. The other kinds that take a float go through the objects' own methods.
    if (bound.GetKind() == kBindFloat || bound.GetKind() == kBindBool)
        bound.target->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

uint32_t AddPathHash(PathHashTable& table, const char* path)
{
    // Hashes the path's bytes without the terminator, so an empty path is the hash of no bytes.
    // The table keeps a copy of the text, and the caller's string need not outlive the call.
    const uint32_t hash = CRC32End(CRC32Update(CRC32Begin(), path, std::strlen(path)));
    table.emplace(hash, EngineString(path));
    return hash;
}
