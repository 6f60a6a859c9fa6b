/*
 * Resolves animation curve bindings, given as hashes and class IDs, into CurveTarget records, and
 * reads or writes values through those records. BindFloatCurve picks a route by class ID and
 * custom type: the active flag, a registered custom binding, a script field or a component field.
 * Field routes build a sorted table of hashed field paths the first time a class is bound and
 * search it afterwards. The read and write functions need just the CurveTarget, not the tables.
 * Direct field writes wake nobody, so FieldRunWaker wakes each owner once its run of writes ends.
 * The registry is created and destroyed through the init and cleanup callbacks.
 */
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
using Tamso::Component;
using Tamso::GameObject;

// Fields flagged so are never animated (the Animator's own settings, for example).
constexpr TransferMetaFlags kMetaFlagNotAnimatable = 0x800000;
constexpr uint16_t kRegistryGameObjectClassID = 1;
constexpr uint16_t kRegistryAnimatorClassID = 95;
constexpr uint16_t kRegistryScriptClassID = 114;

// Null before CreateAnimationBindingRegistry has run and again after
// DestroyAnimationBindingRegistry, so users of GetAnimatorBindingRegistry must allow for null.
OwnedPtr<AnimationBindingRegistry, kMemAnimation> s_AnimatorBindingRegistry;

const RegisterInitCleanupCallbacks s_AnimationBindingRegistryCallbacks(&CreateAnimationBindingRegistry,
                                                                       &DestroyAnimationBindingRegistry, 0);

// Continues a running CRC, so a path hashed piece by piece gives the same result as the whole
// string: "m_Color", "." and "r" in turn equal "m_Color.r". The caller starts with CRC32Begin and
// closes with CRC32End.
uint32_t HashText(uint32_t running, const char* text)
{
    return CRC32Update(running, text, std::strlen(text));
}

// The fields of one node and its children: the hash of the dotted path, the offset from the
// base (the component, or the script's managed instance), the kind.
void CollectAnimatableProperties(const TypeTree& node, const MonoBehaviour* script, uint32_t parentState,
                                 dynamic_array<PropertyCurveEntry>& entries)
{
    // The unfinished CRC of the parent's path is passed down, so a child extends it without
    // building a string. A state still equal to CRC32Begin marks a top-level field, which gets no
    // leading dot.
    uint32_t state = parentState;
    if (state != CRC32Begin())
        state = HashText(state, ".");
    state = HashText(state, node.m_Name.c_str());

    // An offset of -1 means the node has no fixed place and gets no entry. For a script the offset
    // is worked out from the node's data pointer and the field's size, 4 bytes for a float and 1
    // for anything else; for a component the tree already holds it.
    int offset = -1;
    if (script != nullptr)
        offset = node.m_DataPointer != nullptr ? script->GetInstanceFieldOffset(node.m_DataPointer, node.m_Type == "float" ? 4 : 1) : -1;
    else
        offset = node.m_ByteOffset;
    if (offset != -1 && (node.m_MetaFlags & kMetaFlagNotAnimatable) == 0)
    {
        // Other types, such as integers and structs, stay Unbound and are left out of the table. A
        // UInt8 counts as a bool just when its flags say so.
        CurveTargetKind kind = CurveTargetKind::Unbound;
        if (node.m_Type == "float")
            kind = CurveTargetKind::Float;
        else if (node.m_Type == "bool" || (node.m_Type == "UInt8" && (node.m_MetaFlags & kMetaFlagIntegerAsBool) != 0))
            kind = CurveTargetKind::Bool;
        if (kind != CurveTargetKind::Unbound)
            entries.push_back({CRC32End(state), offset, kind});
    }
    // Children are visited even when this node was skipped: a struct has no entry of its own but
    // its floats do. The not-animatable flag is tested per node and is not handed down.
    for (const TypeTree& child : node.m_Children)
        CollectAnimatableProperties(child, script, state, entries);
}

// Makes the table for one class from the type tree of one object of it. With a script the offsets
// are relative to the managed instance, without one to the component. The caller owns the result
// and releases it with FreePropertyCurveTable.
PropertyCurveTable* BuildPropertyCurveTable(int classID, ScriptingClassPtr scriptClass, Object& object, const MonoBehaviour* script)
{
    TypeTree tree;
    BuildObjectTypeTree(object, tree);
    dynamic_array<PropertyCurveEntry> entries(kMemTempAlloc);
    // Starts at the root's children, so paths begin with a field name and not with the name of the
    // root node.
    for (const TypeTree& child : tree.m_Children)
        CollectAnimatableProperties(child, script, CRC32Begin(), entries);
    // BindTableEntry does a binary search, which needs this order. If two paths share a hash, both
    // stay in the table and the search yields whichever was sorted first.
    std::sort(entries.begin(), entries.end(),
              [](const PropertyCurveEntry& a, const PropertyCurveEntry& b) { return a.attributeHash < b.attributeHash; });

    // Header and entries share one block, with the entries directly behind the header, so a single
    // free releases both. The temporary array is gone on return, hence the copy.
    const size_t bytes = sizeof(PropertyCurveTable) + sizeof(PropertyCurveEntry) * entries.size();
    void* const block = TAMSO_MALLOC_ALIGNED(kMemAnimation, bytes, 16);
    PropertyCurveTable* const table = new (block) PropertyCurveTable();
    table->scriptClass = scriptClass;
    table->classID = classID;
    table->entryCount = static_cast<uint32_t>(entries.size());
    table->entries = reinterpret_cast<PropertyCurveEntry*>(table + 1);
    std::copy(entries.begin(), entries.end(), table->entries);
    return table;
}

void FreePropertyCurveTable(PropertyCurveTable* table)
{
    // No destructor is run, so neither the header nor the entries may come to hold anything that
    // needs releasing.
    if (table != nullptr)
        FreeWithLabel(table, kMemAnimation);
}

// The target of the table's field, or kBoundNothing.
int BindTableEntry(const PropertyCurveTable& table, uint32_t attribute, Object& owner, uintptr_t base, CurveTarget& target)
{
    const PropertyCurveEntry* const end = table.entries + table.entryCount;
    const PropertyCurveEntry* const found = std::lower_bound(
        static_cast<const PropertyCurveEntry*>(table.entries), end, attribute, [](const PropertyCurveEntry& entry, uint32_t hash) { return entry.attributeHash < hash; });
    if (found == end || found->attributeHash != attribute)
    {
        // Only the kind is reset here; the other members keep their old values, so callers must go
        // by the return value or the kind before using the target.
        target.kind = CurveTargetKind::Unbound;
        return kBoundNothing;
    }
    // With a component as base this is the field's absolute address. Script fields come with base
    // 0, so a field at offset 24 is stored as 24 and FieldAddress adds the instance later. The
    // class copied below tells the two forms apart.
    target.address = base + uintptr_t(found->offset);
    target.kind = found->kind;
    target.binding = nullptr;
    target.object = &owner;
    target.scriptClass = table.scriptClass;
    return found->kind == CurveTargetKind::Bool ? kBoundValueBool : kBoundValueFloat;
}

// The script component of the game object that runs the binding's script.
MonoBehaviour* FindScriptComponent(const GenericBinding& binding, GameObject& gameObject)
{
    const PPtr<MonoScript> wanted(binding.script.GetInstanceID());
    const MonoScript* const script = wanted;
    if (script == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The class ID is checked first because the static_cast below does not verify the type.
        if (gameObject.GetComponentClassIDAtIndex(i) != kRegistryScriptClassID)
            continue;
        MonoBehaviour* const behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // Scripts are matched by instance ID. When the game object carries the same script twice,
        // the first component in order wins.
        if (behaviour != nullptr && behaviour->GetScript().GetInstanceID() == script->GetInstanceID())
            return behaviour;
    }
    return nullptr;
}

// Where a script field lies now, or null when its instance is gone or of another class.
uint8_t* FieldAddress(const CurveTarget& target)
{
    // No script class means a native field whose address was fixed at bind time. It is used as it
    // stands, so the component must still be alive.
    if (target.scriptClass == nullptr)
        return reinterpret_cast<uint8_t*>(target.address);
    const MonoBehaviour* const behaviour = static_cast<const MonoBehaviour*>(target.object);
    // The instance is fetched on each access because a script component may have been given a new
    // one since binding. The class must match too, as the offset is meaningless in another layout.
    const ScriptingObjectPtr instance = behaviour->GetInstance();
    if (instance == nullptr || behaviour->GetClass() != target.scriptClass)
        return nullptr;
    return reinterpret_cast<uint8_t*>(instance) + target.address;
}

BoundCurve CustomBoundCurve(const CurveTarget& target)
{
    // Rebuilds the record a custom binding works with. The address member holds a 32-bit attribute
    // for these targets, put there by BindCustomCurve, so the narrowing loses nothing.
    return BoundCurve{static_cast<Component*>(target.object), static_cast<uint32_t>(target.address), target.binding};
}
}

// The hash is computed once here, so BindFloatCurve compares two integers instead of hashing the
// name for each curve.
AnimationBindingRegistry::AnimationBindingRegistry() : m_IsActiveHash(CRC32End(HashText(CRC32Begin(), "m_IsActive")))
{
}

AnimationBindingRegistry::~AnimationBindingRegistry()
{
    for (PropertyCurveTable*& table : m_ClassTables)
        FreePropertyCurveTable(table);
    ClearScriptPropertyTables();
}

// Types outside 0 to kCustomBindingCount - 1 are ignored. Registering a type again replaces its
// binding, while the list of registrations keeps both entries. The pointer is not owned: it must
// outlive the registry's use of it and the targets that carry it.
void AnimationBindingRegistry::RegisterBinding(int classID, int customBindingType, const IAnimationBinding* binding)
{
    if (customBindingType < 0 || customBindingType >= kCustomBindingCount)
        return;
    m_Registrations.push_back({classID, customBindingType});
    m_Bindings[customBindingType] = binding;
}

const IAnimationBinding* AnimationBindingRegistry::GetBinding(int customType) const
{
    return customType >= 0 && customType < kCustomBindingCount ? m_Bindings[customType] : nullptr;
}

// Tables are found by class pointer and are rebuilt at the next bind once dropped. Targets bound
// earlier hold copies of the offset and class, not pointers into a table, so freeing the tables
// does not invalidate them.
void AnimationBindingRegistry::ClearScriptPropertyTables()
{
    for (PropertyCurveTable* table : m_ScriptTables)
        FreePropertyCurveTable(table);
    m_ScriptTables.clear();
}

int AnimationBindingRegistry::GetClassTableCount() const
{
    return static_cast<int>(std::count_if(std::begin(m_ClassTables), std::end(m_ClassTables),
                                          [](const PropertyCurveTable* table) { return table != nullptr; }));
}

int AnimationBindingRegistry::BindFloatCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target)
{
    // Reported as a float, but the target is left exactly as the caller passed it; there is no
    // address to write through.
    if (binding.classID == kRegistryAnimatorClassID)
        return kBoundValueFloat;
    if (binding.classID == kRegistryGameObjectClassID)
    {
        GameObject* const gameObject = transform.GetGameObject();
        // The active flag is the one attribute a game object offers here, and a binding whose path
        // is 0 is refused.
        if (binding.attribute != m_IsActiveHash || binding.path == 0 || gameObject == nullptr)
            return kBoundNothing;
        target = CurveTarget{};
        target.kind = CurveTargetKind::GameObjectActive;
        target.object = gameObject;
        return kBoundValueBool;
    }
    // Tested before the script class, so a script binding with a custom type goes to its custom
    // binding and not to the field table.
    if (binding.customType != 0)
        return BindCustomCurve(binding, transform, target);
    if (binding.classID == kRegistryScriptClassID)
        return BindScriptPropertyCurve(binding, transform, target);
    return BindComponentPropertyCurve(binding, transform, target);
}

int AnimationBindingRegistry::BindObjectReferenceCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target)
{
    // Field tables hold just floats and bools, so an object reference can be bound through a
    // custom binding alone.
    return binding.customType != 0 ? BindCustomCurve(binding, transform, target) : kBoundNothing;
}

int AnimationBindingRegistry::BindCustomCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target)
{
    GameObject* const gameObject = transform.GetGameObject();
    const IAnimationBinding* const custom = GetBinding(binding.customType);
    if (gameObject == nullptr || custom == nullptr || binding.classID >= kClassTableCount)
        return kBoundNothing;
    Component* const component = binding.classID == kRegistryScriptClassID
                                     ? FindScriptComponent(binding, *gameObject)
                                     : gameObject->QueryComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kBoundNothing;
    BoundCurve bound{component, binding.attribute, custom};
    // The binding gets the attribute hash and may replace it in bound with a value of its own,
    // such as an index. What bound.attribute holds after the call is what later reads and writes
    // receive.
    const int valueClass = custom->BindToTarget(*component, binding.attribute, bound);
    if (valueClass == kBoundNothing)
        return kBoundNothing;
    // Written after the last check, so a failed custom bind leaves the caller's target untouched,
    // unlike a failed table search, which sets the kind to Unbound.
    target = CurveTarget{};
    target.address = bound.attribute;
    // The custom type number doubles as the kind. Reads and writes reach the binding by falling
    // out of their switch, so the number must differ from the kinds handled there.
    target.kind = static_cast<CurveTargetKind>(binding.customType);
    target.binding = custom;
    target.object = component;
    return valueClass;
}

int AnimationBindingRegistry::BindComponentPropertyCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target)
{
    GameObject* const gameObject = transform.GetGameObject();
    if (gameObject == nullptr || binding.classID >= kClassTableCount)
        return kBoundNothing;
    // The component found may be of a class derived from the one the binding names, so its own
    // class ID can differ and is range-checked again before it indexes the tables.
    Component* const component = gameObject->QueryComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kBoundNothing;
    // Tables are kept by the component's own class, whose layout they describe.
    const int classID = component->GetClassID();
    if (classID < 0 || classID >= kClassTableCount)
        return kBoundNothing;
    // A reference to the slot, so the table built below is kept. It is made from the first
    // component of the class and serves later ones, which relies on equal field offsets throughout
    // a class.
    PropertyCurveTable*& table = m_ClassTables[classID];
    if (table == nullptr)
        table = BuildPropertyCurveTable(classID, nullptr, *component, nullptr);
    return BindTableEntry(*table, binding.attribute, *component, reinterpret_cast<uintptr_t>(component), target);
}

int AnimationBindingRegistry::BindScriptPropertyCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target)
{
    GameObject* const gameObject = transform.GetGameObject();
    MonoBehaviour* const behaviour = gameObject != nullptr ? FindScriptComponent(binding, *gameObject) : nullptr;
    // A script component without a managed instance has no fields to bind, so the curve is
    // reported unbound and no table is built.
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        target.kind = CurveTargetKind::Unbound;
        return kBoundNothing;
    }
    const ScriptingClassPtr scriptClass = behaviour->GetClass();
    // A linear search by managed class: components running the same class share one table.
    const auto found = std::find_if(m_ScriptTables.begin(), m_ScriptTables.end(),
                                    [scriptClass](const PropertyCurveTable* table) { return table->scriptClass == scriptClass; });
    PropertyCurveTable* table = found != m_ScriptTables.end() ? *found : nullptr;
    if (table == nullptr)
    {
        table = BuildPropertyCurveTable(kRegistryScriptClassID, scriptClass, *behaviour, behaviour);
        m_ScriptTables.push_back(table);
    }
    // A script field is kept as its offset in the managed instance.
    return BindTableEntry(*table, binding.attribute, *behaviour, 0, target);
}

AnimationBindingRegistry* GetAnimatorBindingRegistry()
{
    return s_AnimatorBindingRegistry.get();
}

void ClearAnimatorScriptPropertyTables()
{
    // Does nothing while no registry exists.
    if (AnimationBindingRegistry* const registry = GetAnimatorBindingRegistry())
        registry->ClearScriptPropertyTables();
}

void CreateAnimationBindingRegistry()
{
    s_AnimatorBindingRegistry = TAMSO_NEW_OWNED(AnimationBindingRegistry, kMemAnimation)();
    // The seam receives a plain pointer; ownership stays with s_AnimatorBindingRegistry.
    Seams::Set<IAnimationBindingRegistry>(s_AnimatorBindingRegistry.get());
    GetGlobalCallbacks().didChangeAnimationBindings.Register(&ClearAnimatorScriptPropertyTables);
}

void DestroyAnimationBindingRegistry()
{
    // The callback and the seam are withdrawn before the object is destroyed, so neither can lead
    // to a freed registry.
    GetGlobalCallbacks().didChangeAnimationBindings.Unregister(&ClearAnimatorScriptPropertyTables);
    Seams::Set<IAnimationBindingRegistry>(nullptr);
    DestroyOwned(s_AnimatorBindingRegistry);
}

float ReadCurveTargetFloat(const CurveTarget& target)
{
    switch (target.kind)
    {
        // Transform channels are not read through this function and give 0, the same as an unbound
        // target.
        case CurveTargetKind::Unbound:
        case CurveTargetKind::Position:
        case CurveTargetKind::Rotation:
        case CurveTargetKind::Scale:
            return 0.0f;
        case CurveTargetKind::Float:
        case CurveTargetKind::Bool:
        {
            const uint8_t* const address = FieldAddress(target);
            if (address == nullptr)
                return 0.0f;
            if (target.kind == CurveTargetKind::Bool)
                return *address != 0 ? 1.0f : 0.0f;
            float value;
            // Copied bytewise, so the address need not be treated as a float object.
            std::memcpy(&value, address, sizeof(value));
            return value;
        }
        case CurveTargetKind::GameObjectActive:
            return static_cast<const GameObject*>(target.object)->IsSelfActive() ? 1.0f : 0.0f;
    }
    // Kinds without a case above are custom types, served by the binding stored in the target.
    return target.binding != nullptr ? target.binding->GetFloatValue(CustomBoundCurve(target)) : 0.0f;
}

void WriteCurveTargetFloat(const CurveTarget& target, float value)
{
    switch (target.kind)
    {
        case CurveTargetKind::Unbound:
        case CurveTargetKind::Position:
        case CurveTargetKind::Rotation:
        case CurveTargetKind::Scale:
            return;
        case CurveTargetKind::Float:
        case CurveTargetKind::Bool:
        {
            uint8_t* const address = FieldAddress(target);
            if (address == nullptr)
                return;
            // Stores exactly 0 or 1, since the byte is a bool to its owner. Nothing is told of the
            // change here; see FieldRunWaker.
            if (target.kind == CurveTargetKind::Bool)
                *address = CurveValueAsBool(value) ? 1 : 0;
            else
                std::memcpy(address, &value, sizeof(value));
            return;
        }
        case CurveTargetKind::GameObjectActive:
            static_cast<GameObject*>(target.object)->SetActive(CurveValueAsBool(value));
            return;
    }
    if (target.binding != nullptr)
        target.binding->SetFloatValue(CustomBoundCurve(target), value);
}

// Call it for each target in order, then Finish once. With owners 10, 10, 20, the third call wakes
// 10 and returns true, and Finish wakes 20. Targets that are not direct fields neither start nor
// end a run.
bool FieldRunWaker::Before(const CurveTarget& target)
{
    if (!target.IsDirectField() || target.object->GetInstanceID() == m_Owner)
        return false;
    const bool woke = Finish();
    m_Owner = target.object->GetInstanceID();
    return woke;
}

bool FieldRunWaker::Finish()
{
    // The owner is kept as an instance ID and looked up again here, so one that no longer exists
    // gives null and is skipped. An ID of 0 means no run is open.
    Object* const owner = m_Owner != 0 ? Object::IDToPointer(m_Owner) : nullptr;
    // Cleared before the wake-up, so a second Finish does nothing and returns false.
    m_Owner = 0;
    if (owner == nullptr)
        return false;
    owner->AwakeAfterLoad(AwakeFromLoadMode(0));
    return true;
}

int ReadCurveTargetObjectReference(const CurveTarget& target)
{
    // Field and active-flag targets carry no binding and therefore give 0; the write below ignores
    // them likewise.
    return target.binding != nullptr ? target.binding->GetObjectReference(CustomBoundCurve(target)) : 0;
}

void WriteCurveTargetObjectReference(const CurveTarget& target, int instanceID)
{
    if (target.binding != nullptr)
        target.binding->SetObjectReference(CustomBoundCurve(target), instanceID);
}
