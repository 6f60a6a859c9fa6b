/*
 * Builds the shared value layout of a controller from the curve bindings of its clips, so that
 * curves of different clips driving the same target end up in the same value slot. Bindings are
 * first merged into a sorted set that records whether each one is animated or constant; only when
 * all clips are in can slots be handed out, animated bindings before constant ones. The layout
 * made from those slots then sizes the per-clip maps and the layer masks, so these steps cannot
 * change places. Slots, lists and layout agree only because they are filled in the same order. The
 * result is allocated from the caller's allocator, which must also be the one used to destroy it.
 */
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
using namespace velmoro;

constexpr uint16_t kBindingAnimatorClassID = 95;
// Bytes between two entries of a clip's object table: one instance ID each.
constexpr uint32_t kObjectMappingStride = 4;

// What the set knows of one distinct binding. AddClipBindings fills the state and the constants
// while clips are merged; type, index and count stay at their defaults until AssignValueSlot runs
// after the last clip.
struct SetEntry
{
    // The state moves only forward, from New to Constant to Animated or from New straight to
    // Animated. Once Animated, no later clip can turn it back. After merging, no entry is left
    // New.
    enum class State
    {
        New,
        Constant,
        Animated
    };
    ValueType type = ValueType::None;
    int32_t index = -1;
    int32_t count = -1;
    State state = State::New;
    // Meaningful only in the Constant state: the values of the first clip that had the binding,
    // against which later clips are compared.
    float constants[4] = {};
};

// Bindings that compare as equivalent share one entry of the set, so this order decides which
// curves of different clips count as the same value, not just how they are sorted.
struct BindingOrder
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const { return CompareGenericBinding(a, b); }
};

template<class T>
using TempVector = std::vector<T, stl_allocator<T, kMemTempAlloc>>;
using BindingSet = std::map<GenericBinding, SetEntry, BindingOrder, stl_allocator<std::pair<const GenericBinding, SetEntry>, kMemTempAlloc>>;
using SetItem = BindingSet::value_type;

// What one clip slot plays.
struct SlotClip
{
    const ClipMuscleConstant* constant = nullptr;
    const AnimationClipBindingConstant* bindings = nullptr;
    LayerClipEntry* entry = nullptr;
};

// Curves are numbered streamed first, then dense, then constant. The sum is therefore the number
// of the first constant curve, and curve w of the constant part lies at w minus this count.
uint32_t StoredCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* const clip = constant.m_Clip.Get();
    return clip == nullptr ? 0 : clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount;
}

// Step one of the set: every binding of the clip, animated unless it is a transform curve
// the clip stores as constant with the same values as every other clip.
void AddClipBindings(const SlotClip& slot, BindingSet& set)
{
    // The clip's bindings are walked in their stored order with w as the number of the binding's
    // first curve. FillClipMaps repeats the walk with the counts kept in the set, so both must
    // advance by the same amounts. A clip that lacks a binding leaves its state alone: constant
    // means equal in the clips that have it.
    const uint32_t stored = StoredCurveCount(*slot.constant);
    const Clip* const clip = slot.constant->m_Clip.Get();
    const ConstantClip* const constants = clip != nullptr ? &clip->m_ConstantClip : nullptr;
    uint32_t w = 0;
    for (const GenericBinding& binding : slot.bindings->genericBindings)
    {
        SetEntry& entry = set[binding];
        const uint32_t valueCount = BindingValueCount(binding);
        if (binding.classID != kBindingTransformClassID || w < stored)
        {
            entry.state = SetEntry::State::Animated;
        }
        else if (entry.state != SetEntry::State::Animated)
        {
            float values[4] = {};
            const uint32_t first = w - stored;
            // The sum is taken in 64 bits so that it cannot wrap. Example: with 20 stored curves
            // and 10 constants, a position at curve 28 gives first = 8, and 8 + 3 = 11 exceeds 10,
            // so the values are not present and the binding counts as animated.
            const bool present = constants != nullptr && uint64_t(first) + valueCount <= constants->dataSize;
            if (present)
                std::memcpy(values, constants->data.Get() + first, valueCount * sizeof(float));
            // The comparison is of bits, not of numbers: 0.0 and -0.0 differ and make the binding
            // animated, while identical NaN patterns count as equal.
            if (!present)
                entry.state = SetEntry::State::Animated;
            else if (entry.state == SetEntry::State::New)
            {
                entry.state = SetEntry::State::Constant;
                std::memcpy(entry.constants, values, sizeof(values));
            }
            else if (std::memcmp(entry.constants, values, valueCount * sizeof(float)) != 0)
                entry.state = SetEntry::State::Animated;
        }
        w += valueCount;
    }
}

// Each kind has its own run of slots, counted in next as position, rotation, scale, float,
// integer. A transform attribute other than the three known ones leaves the switch and is treated
// like any other float or object curve.
void AssignValueSlot(const GenericBinding& binding, SetEntry& entry, uint32_t (&next)[5])
{
    if (binding.classID == kBindingTransformClassID)
    {
        switch (binding.attribute)
        {
            case kBindingPositionAttribute: entry.type = ValueType::Position; entry.count = 3; entry.index = int32_t(next[0]++); return;
            case kBindingRotationAttribute: entry.type = ValueType::Quaternion; entry.count = 4; entry.index = int32_t(next[1]++); return;
            case kBindingScaleAttribute: entry.type = ValueType::Scale; entry.count = 3; entry.index = int32_t(next[2]++); return;
            default: break;
        }
    }
    if (binding.isPPtrCurve != 0)
    {
        entry.type = ValueType::Int;
        entry.count = 1;
        entry.index = int32_t(next[4]++);
    }
    else if (binding.classID == kBindingAnimatorClassID && binding.customType == kMuscleCurveCustomType)
    {
        // A muscle curve gets no slot, but its count of 1 still matters: FillClipMaps adds it to
        // the curve number, and without it the curves after this one would be mapped one too low.
        entry.type = ValueType::None;
        entry.count = 1;
        entry.index = -1;
    }
    else
    {
        entry.type = ValueType::Float;
        entry.count = 1;
        entry.index = int32_t(next[3]++);
    }
}

// A null result alone does not mean failure, since an empty list gives null as well. Only a failed
// allocation clears the flag, and the flag is not set back, so one check after several copies is
// enough.
template<class T>
T* CopyBindingList(const TempVector<T>& values, memory::Allocator& allocator, bool& complete)
{
    if (values.empty())
        return nullptr;
    void* const memory = allocator.Allocate(sizeof(T) * values.size(), 4);
    if (memory == nullptr)
    {
        complete = false;
        return nullptr;
    }
    T* const copy = static_cast<T*>(memory);
    for (size_t i = 0; i < values.size(); ++i)
        new (copy + i) T(values[i]);
    return copy;
}

// The five slot-to-curve maps of one clip and its curve count.
bool FillClipMaps(const SlotClip& slot, const BindingSet& set, const ValueCounts& counts, memory::Allocator& allocator)
{
    // Each map takes a value slot to the clip's first curve for it. The set has to be built from
    // the same slots and already numbered by AssignValueSlot.
    LayerClipEntry& entry = *slot.entry;
    const uint32_t sizes[5] = {counts.m_Position, counts.m_Quaternion, counts.m_Scale, counts.m_Float, counts.m_Int};
    int16_t* maps[5] = {};
    for (int k = 0; k < 5; ++k)
    {
        // A kind without values keeps a null map. No binding can write to it, because a binding of
        // that kind would have made the count nonzero.
        if (sizes[k] == 0)
            continue;
        maps[k] = static_cast<int16_t*>(allocator.Allocate(sizeof(int16_t) * sizes[k], 2));
        if (maps[k] == nullptr)
            return false;
        // Slots that this clip has no curve for keep -1; the set covers the bindings of the other
        // clips too.
        std::fill_n(maps[k], sizes[k], int16_t(-1));
    }
    uint32_t w = 0;
    uint32_t lastAnimated = 0;
    for (const GenericBinding& binding : slot.bindings->genericBindings)
    {
        // The lookup cannot miss, because AddClipBindings entered each binding of this slot
        // earlier. That is why the result is used without a check against the end.
        const SetEntry& value = set.find(binding)->second;
        int kind = -1;
        switch (value.type)
        {
            case ValueType::Position: kind = 0; break;
            case ValueType::Quaternion: kind = 1; break;
            case ValueType::Scale: kind = 2; break;
            case ValueType::Float: kind = 3; break;
            case ValueType::Int: kind = 4; break;
            default: break;
        }
        if (kind >= 0)
            maps[kind][value.index] = static_cast<int16_t>(w);
        w += uint32_t(value.count);
        // Constant bindings after the last animated one do not raise the count. Example: an
        // animated position at curves 0 to 2 followed by a constant rotation at 3 to 6 gives 3. A
        // constant binding lying before an animated one is still covered.
        if (value.state == SetEntry::State::Animated)
            lastAnimated = w;
    }
    uint32_t curveCount = lastAnimated;
    // The curves named in the index array must be covered as well, even past the last animated
    // binding: an index of 5 raises a count of 3 to 6. An index of -1 becomes 0 and changes
    // nothing.
    for (const int32_t index : slot.constant->m_IndexArray)
        curveCount = std::max(curveCount, uint32_t(index + 1));
    entry.boundCurveCount = curveCount;
    entry.positionMap.Set(maps[0]);
    entry.rotationMap.Set(maps[1]);
    entry.scaleMap.Set(maps[2]);
    entry.floatMap.Set(maps[3]);
    entry.intMap.Set(maps[4]);
    const dynamic_array<PPtr<Object>>& objects = slot.bindings->pptrCurveMapping;
    static_assert(sizeof(PPtr<Object>) == kObjectMappingStride, "an object table entry is one instance ID");
    // The entry points into the clip's own table and does not copy it, so the table has to stay in
    // place for as long as the set is used. The assertion above guards the reinterpretation as
    // plain integers.
    entry.objectMapping.Set(objects.empty() ? nullptr : reinterpret_cast<const int32_t*>(objects.data()));
    entry.objectMappingCount = static_cast<uint32_t>(objects.size());
    return true;
}

// Floats pass regardless of the mask, and a missing or empty mask lets everything through. For a
// transform value the ID is its path hash, so position, rotation and scale of one transform pass
// or fail together; a listed path with weight 0 does not count.
bool InLayerMask(const ValueConstant& value, const SkeletonMask* mask)
{
    if (value.m_Type == ValueType::Float || mask == nullptr || mask->m_Count == 0)
        return true;
    for (uint32_t i = 0; i < mask->m_Count; ++i)
    {
        if (mask->m_Data[i].m_PathHash == value.m_ID && mask->m_Data[i].m_Weight > 0.0f)
            return true;
    }
    return false;
}

void SetMaskFlag(ValueMask& mask, const ValueConstant& value, bool flag)
{
    // An index beyond the mask's count for that kind is ignored, which keeps the write inside the
    // flag array.
    const auto set = [&](uint32_t count, const OffsetPtr<bool>& flags) {
        if (value.m_Index < count)
            flags[value.m_Index] = flag;
    };
    switch (KindOfValueType(value.m_Type))
    {
        case ValueKind::Int: set(mask.m_IntCount, mask.m_IntValues); break;
        case ValueKind::Float: set(mask.m_FloatCount, mask.m_FloatValues); break;
        case ValueKind::Position: set(mask.m_PositionCount, mask.m_PositionValues); break;
        case ValueKind::Quaternion: set(mask.m_QuaternionCount, mask.m_QuaternionValues); break;
        case ValueKind::Scale: set(mask.m_ScaleCount, mask.m_ScaleValues); break;
        default: break;
    }
}

// The terminating zero is not hashed.
uint32_t BindingNameHash(const char* name)
{
    return CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)));
}

// The clip slots, layer after layer, each entry set to its clip; slots without a clip are left out.
TempVector<SlotClip> CollectClipSlots(LayerClipSet& animationSet, const dynamic_array<PPtr<AnimationClip>>& clips)
{
    TempVector<SlotClip> slots;
    // The running index is advanced in the loop header, so a slot skipped by continue still uses
    // up its place in the clip list. Example: with 2 clips in the first layer and 3 in the second,
    // the second layer starts at index 2 whether or not the first two resolved.
    uint32_t global = 0;
    for (uint32_t l = 0; l < animationSet.layerCount; ++l)
    {
        for (uint32_t c = 0; c < animationSet.clipCounts[l]; ++c, ++global)
        {
            LayerClipEntry& entry = animationSet.clipEntries[l][c];
            // A list shorter than the number of slots is accepted; the slots past its end are
            // handled like those whose clip does not resolve.
            AnimationClip* const clip = global < clips.size() ? static_cast<AnimationClip*>(clips[global]) : nullptr;
            const ClipMuscleConstant* const constant = clip != nullptr ? clip->GetMuscleClip() : nullptr;
            if (constant == nullptr)
                continue;
            entry.clip.Set(constant);
            entry.globalClipIndex = global;
            // The item keeps a pointer to the entry inside the animation set, so FillClipMaps can
            // write to it later. A clip used in two slots yields two items with maps of their own.
            slots.push_back({constant, &clip->GetBindingConstant(), &entry});
        }
    }
    return slots;
}

// The set's bindings by kind, each given its value slot: the animated ones first, then the
// constant ones; the transforms up to the last animated one are the animated transforms.
struct BindingLists
{
    // The position in this list is also the float value index, since AssignValueSlot counts up
    // exactly when an item is added here. The same holds for the object list and the integer
    // index.
    TempVector<GenericBinding> floats;
    TempVector<GenericBinding> objects;
    TempVector<TransformBinding> transforms;
    TempVector<float> constantValues;
    uint32_t animatedTransforms = 0;
};

// Two passes over the set put the constant entries behind the others while keeping the set's order
// within each group. The pointers collected stay valid because map nodes do not move.
void SortBindingsByKind(BindingSet& set, BindingLists& lists)
{
    TempVector<SetItem*> order;
    order.reserve(set.size());
    for (SetItem& item : set)
    {
        if (item.second.state != SetEntry::State::Constant)
            order.push_back(&item);
    }
    for (SetItem& item : set)
    {
        if (item.second.state == SetEntry::State::Constant)
            order.push_back(&item);
    }
    // The counters run on across both groups, so within a kind the constant slots follow the
    // animated ones. Example: if the position of A is constant and that of B animated, B gets
    // position slot 0 and A slot 1, even when A sorts first.
    uint32_t next[5] = {};
    for (SetItem* item : order)
    {
        const GenericBinding& binding = item->first;
        SetEntry& entry = item->second;
        AssignValueSlot(binding, entry, next);
        if (entry.type == ValueType::Position || entry.type == ValueType::Quaternion || entry.type == ValueType::Scale)
        {
            lists.transforms.push_back({binding.path, binding.attribute});
            if (entry.state == SetEntry::State::Constant)
                lists.constantValues.insert(lists.constantValues.end(), entry.constants, entry.constants + entry.count);
            else
                lists.animatedTransforms = static_cast<uint32_t>(lists.transforms.size());
        }
        else if (binding.isPPtrCurve != 0)
        {
            lists.objects.push_back(binding);
        }
        else if (entry.type == ValueType::Float)
        {
            lists.floats.push_back(binding);
        }
    }
}

// The value layout: floats, object references, then the transforms; null without memory.
ValueArrayConstant* CreateValueLayout(const BindingLists& lists, memory::Allocator& allocator)
{
    const uint32_t valueCount = static_cast<uint32_t>(lists.floats.size() + lists.objects.size() + lists.transforms.size());
    // A set without values still gets an empty record, so that null can only mean that memory ran
    // out.
    ValueArrayConstant* const values = valueCount != 0 ? CreateValueArrayConstant(ValueType::Float, valueCount, allocator)
                                                       : memory::NewRecord<ValueArrayConstant>(allocator);
    if (values == nullptr)
        return nullptr;
    // v numbers the values across all kinds, while the index stored in each value starts again at
    // 0 for each kind. The ID is the attribute for floats and object references but the path for
    // transforms.
    uint32_t v = 0;
    for (uint32_t i = 0; i < lists.floats.size(); ++i, ++v)
        values->m_ValueArray[v] = {lists.floats[i].attribute, 0, ValueType::Float, i};
    for (uint32_t i = 0; i < lists.objects.size(); ++i, ++v)
        values->m_ValueArray[v] = {lists.objects[i].attribute, 0, ValueType::Int, i};
    uint32_t perKind[3] = {};
    for (const TransformBinding& transform : lists.transforms)
    {
        // Relies on the position, rotation and scale attributes being consecutive, giving 0, 1 and
        // 2. Other attributes do not get here, because SortBindingsByKind adds only these three to
        // the transforms.
        const uint32_t kind = transform.attribute - kBindingPositionAttribute;
        const ValueType types[3] = {ValueType::Position, ValueType::Quaternion, ValueType::Scale};
        // Counting again gives the index that AssignValueSlot gave, because both go through the
        // transforms in the same order. Two positions and then a rotation get 0, 1 and 0.
        // Reordering the list in between would make the clip maps point at the wrong values.
        values->m_ValueArray[v++] = {transform.path, 0, types[kind], perKind[kind]++};
    }
    return values;
}

// Each layer's mask of the values its skeleton mask keeps; false without memory.
bool CreateLayerMasks(LayerClipSet& animationSet, const ControllerConstant& controller, const ValueArrayConstant& values,
                      memory::Allocator& allocator)
{
    for (uint32_t l = 0; l < animationSet.layerCount; ++l)
    {
        // Each layer gets a mask of its own over the same layout, with a flag written for each
        // value according to the layer's skeleton mask.
        ValueMask* const mask = CreateValueMask(values, allocator);
        if (mask == nullptr)
            return false;
        animationSet.layerValueMasks[l].Set(mask);
        const SkeletonMask* const skeletonMask = controller.m_LayerArray[l]->m_SkeletonMask.Get();
        for (uint32_t v = 0; v < values.m_Count; ++v)
            SetMaskFlag(*mask, values.m_ValueArray[v], InLayerMask(values.m_ValueArray[v], skeletonMask));
    }
    return true;
}

// The controller's parameters mapped to the float bindings of the animator's own curves, and
// the value of the gravity weight (-1: none).
void MapParameterCurves(LayerClipSet& animationSet, const ControllerConstant& controller,
                        const TempVector<GenericBinding>& floats, const ValueArrayConstant& values)
{
    const ValueArrayConstant* const parameters = controller.m_Values.Get();
    for (uint32_t f = 0; f < floats.size(); ++f)
    {
        if (floats[f].classID != kBindingAnimatorClassID)
            continue;
        const int32_t parameter = FindValueIndex(parameters, floats[f].attribute);
        // A binding whose attribute matches no parameter is passed over. If several match the same
        // parameter, the last one in the list wins. The stored f is a float value index, not a
        // position in the whole layout.
        if (parameter >= 0 && uint32_t(parameter) < animationSet.parameterCount)
            animationSet.parameterValueMap[parameter] = int32_t(f);
    }
    const int32_t gravity = FindValueIndex(&values, BindingNameHash("GravityWeight"));
    animationSet.gravityWeightIndex = gravity >= 0 ? int32_t(values.m_ValueArray[gravity].m_Index) : -1;
}
}

// Has to remain a strict weak ordering, as std::map depends on it. Between two transform bindings
// only attribute and path count, so differences in the other fields do not separate them; for the
// rest, a field left out here would merge curves that belong to different targets.
bool CompareGenericBinding(const GenericBinding& a, const GenericBinding& b)
{
    if (a.classID == kBindingTransformClassID && b.classID == kBindingTransformClassID)
    {
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    // Here at most one side is a transform, and -1 puts it before the other classes. Past the
    // class comparison both sides are of the same class and neither is a transform.
    const int32_t classA = a.classID == kBindingTransformClassID ? -1 : int32_t(a.classID);
    const int32_t classB = b.classID == kBindingTransformClassID ? -1 : int32_t(b.classID);
    if (classA != classB)
        return classA < classB;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script.GetInstanceID() != b.script.GetInstanceID())
        return a.script.GetInstanceID() < b.script.GetInstanceID();
    return a.attribute < b.attribute;
}

AnimationSetBindings* CreateAnimationSetBindings(const ControllerConstant* controller,
                                                 const dynamic_array<PPtr<AnimationClip>>& clips,
                                                 memory::Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    LayerClipSet* const animationSet = CreateLayerClipSet(*controller, allocator);
    if (animationSet == nullptr)
        return nullptr;
    animationSet->objectMappingStride = kObjectMappingStride;

    const TempVector<SlotClip> slots = CollectClipSlots(*animationSet, clips);
    BindingSet set;
    // Merging must finish before the bindings are sorted: a later clip can still turn a constant
    // binding into an animated one and so change the slots of others.
    for (const SlotClip& slot : slots)
        AddClipBindings(slot, set);
    BindingLists lists;
    SortBindingsByKind(set, lists);
    const TempVector<GenericBinding>& floats = lists.floats;
    const TempVector<GenericBinding>& objects = lists.objects;
    const TempVector<TransformBinding>& transforms = lists.transforms;
    const TempVector<float>& constantValues = lists.constantValues;

    ValueArrayConstant* const values = CreateValueLayout(lists, allocator);
    // From here on the flag carries failure forward: once it is false the remaining steps are
    // skipped, and a single place below decides what to return.
    bool complete = values != nullptr;
    if (complete)
        animationSet->values.Set(values);

    // The clips' maps, the layers' masks, the parameter curves and the gravity weight.
    const ValueCounts counts = complete ? CountValues(*values) : ValueCounts{};
    // Needs both the slots assigned by SortBindingsByKind and the counts of the finished layout,
    // which give the lengths of the maps.
    for (const SlotClip& slot : slots)
        complete = complete && FillClipMaps(slot, set, counts, allocator);
    complete = complete && CreateLayerMasks(*animationSet, *controller, *values, allocator);
    if (complete)
        MapParameterCurves(*animationSet, *controller, floats, *values);

    AnimationSetBindings* const bindings = complete ? memory::NewRecord<AnimationSetBindings>(allocator) : nullptr;
    if (bindings != nullptr)
    {
        // From this assignment on the record owns the animation set, and destroying the record
        // destroys the set with it.
        bindings->m_AnimationSet = animationSet;
        bindings->m_FloatBindingCount = static_cast<uint32_t>(floats.size());
        bindings->m_FloatBindings = CopyBindingList(floats, allocator, complete);
        bindings->m_ObjectReferenceBindingCount = static_cast<uint32_t>(objects.size());
        bindings->m_ObjectReferenceBindings = CopyBindingList(objects, allocator, complete);
        bindings->m_AnimatedTransformCount = lists.animatedTransforms;
        bindings->m_TransformBindingCount = static_cast<uint32_t>(transforms.size());
        bindings->m_TransformBindings = CopyBindingList(transforms, allocator, complete);
        bindings->m_ConstantValueCount = static_cast<uint32_t>(constantValues.size());
        bindings->m_ConstantValues = CopyBindingList(constantValues, allocator, complete);
        if (complete)
            return bindings;
        // The set goes along with the record, hence the return: falling through to the call below
        // would destroy it a second time. That call is only for the case where no record was made.
        DestroyAnimationSetBindings(bindings, allocator);
        return nullptr;
    }
    DestroyLayerClipSet(animationSet, allocator);
    return nullptr;
}

// Works on partly built records too: CreateAnimationSetBindings calls it when a list could not be
// copied, in which case that list's pointer is null.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    allocator.Deallocate(bindings->m_FloatBindings);
    allocator.Deallocate(bindings->m_ObjectReferenceBindings);
    allocator.Deallocate(bindings->m_TransformBindings);
    allocator.Deallocate(bindings->m_ConstantValues);
    LayerClipSet* const set = bindings->m_AnimationSet;
    if (set != nullptr)
    {
        // The maps were allocated one by one in FillClipMaps and are reachable only through the
        // entries, so they go before the set that holds the entries. The object table is not
        // released here, as it belongs to the clip.
        for (uint32_t l = 0; l < set->layerCount; ++l)
        {
            for (uint32_t c = 0; c < set->clipCounts[l]; ++c)
            {
                LayerClipEntry& entry = set->clipEntries[l][c];
                allocator.Deallocate(const_cast<int16_t*>(entry.positionMap.Get()));
                allocator.Deallocate(const_cast<int16_t*>(entry.rotationMap.Get()));
                allocator.Deallocate(const_cast<int16_t*>(entry.scaleMap.Get()));
                allocator.Deallocate(const_cast<int16_t*>(entry.floatMap.Get()));
                allocator.Deallocate(const_cast<int16_t*>(entry.intMap.Get()));
            }
        }
        DestroyLayerClipSet(set, allocator);
    }
    allocator.Deallocate(bindings);
}
