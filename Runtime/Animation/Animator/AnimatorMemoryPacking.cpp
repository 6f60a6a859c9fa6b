/*
 * Copies an Animator's tree of instance records into a single block. One set of pack functions
 * walks the tree depth first, and a Packer without a base turns the same walk into a measurement
 * of size and layout. Filling a block therefore means counting first, then providing the memory,
 * then walking again with the base set. Both walks must visit the same records in the same order,
 * so the pack functions branch on the source and never on the copy.
 */
#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"

namespace
{
using namespace velmoro;

// The packed block keeps the records' layout on every platform: 8-byte references of 4-byte
// alignment (the self-relative offset, then a word the block leaves zero), 16-byte vectors.
static_assert(sizeof(AnimatorInstance) == 192 && alignof(AnimatorInstance) == 16);
static_assert(offsetof(AnimatorInstance, rootX) == 16 && offsetof(AnimatorInstance, leftFootGoalX) == 64 &&
              offsetof(AnimatorInstance, rightFootGoalX) == 112 && offsetof(AnimatorInstance, pivot) == 160 &&
              offsetof(AnimatorInstance, pivotWeight) == 176 && offsetof(AnimatorInstance, pivotUninitialised) == 180 &&
              offsetof(AnimatorInstance, poseWritten) == 181);
// The reference at offset 4 shows the 4-byte alignment: with ordinary 8-byte pointers it would
// move to 8 and the record would grow.
static_assert(sizeof(ControllerInstance) == 40 && offsetof(ControllerInstance, stateMachines) == 4 &&
              offsetof(ControllerInstance, layerCount) == 12 && offsetof(ControllerInstance, layers) == 16 &&
              offsetof(ControllerInstance, layerWeights) == 24 && offsetof(ControllerInstance, parameterValues) == 32);
static_assert(sizeof(StateMachineInstance) == 52 && offsetof(StateMachineInstance, states) == 16 &&
              offsetof(StateMachineInstance, currentState) == 24 && offsetof(StateMachineInstance, transitionTime) == 36 &&
              offsetof(StateMachineInstance, interrupted) == 48 && offsetof(StateMachineInstance, playPending) == 50);
static_assert(sizeof(StateInstance) == 20 && offsetof(StateInstance, time) == 12 && offsetof(StateInstance, duration) == 16);
static_assert(sizeof(BlendTreeInstance) == 12 && offsetof(BlendTreeInstance, leafClipLengths) == 4);
static_assert(sizeof(LayerInstance) == 36 && offsetof(LayerInstance, savedMask) == 8 && offsetof(LayerInstance, savedMotion) == 16 &&
              offsetof(LayerInstance, savedHumanPose) == 24 && offsetof(LayerInstance, blendFactor) == 32);
// Six pairs of a 4-byte count and an 8-byte reference, 12 bytes each, make 72.
static_assert(sizeof(ValueArray) == 72 && offsetof(ValueArray, m_IntCount) == 12 && offsetof(ValueArray, m_FloatCount) == 24 &&
              offsetof(ValueArray, m_PositionCount) == 36 && offsetof(ValueArray, m_QuaternionCount) == 48 &&
              offsetof(ValueArray, m_ScaleCount) == 60);
static_assert(sizeof(ValueMask) == 72 && offsetof(ValueMask, m_ScaleCount) == 60);
static_assert(sizeof(MotionRecord) == 400 && alignof(MotionRecord) == 16 && offsetof(MotionRecord, m_TargetX) == 336 &&
              offsetof(MotionRecord, m_GravityWeight) == 384);
static_assert(sizeof(HumanGoal) == 64 && offsetof(HumanGoal, m_WeightT) == 48 && offsetof(HumanGoal, m_WeightR) == 52);
static_assert(sizeof(HandPose) == 144 && offsetof(HandPose, m_DoFArray) == 48 && offsetof(HandPose, m_Override) == 128 &&
              offsetof(HandPose, m_Grab) == 140);
// The nested sizes add up: four goals of 64 bytes fill 80 to 336, and the two hand poses of 144
// bytes reach 480 and 624. A change to HumanGoal or HandPose shows here too.
static_assert(sizeof(HumanPose) == 832 && alignof(HumanPose) == 16 && offsetof(HumanPose, m_LookAtPosition) == 48 &&
              offsetof(HumanPose, m_GoalArray) == 80 && offsetof(HumanPose, m_LeftHandPose) == 336 &&
              offsetof(HumanPose, m_RightHandPose) == 480 && offsetof(HumanPose, m_DoFArray) == 624);

// Lays records out one after the other from a base; without a base it only counts the bytes.
class Packer
{
public:
    explicit Packer(uint8_t* base) : m_Base(base) {}

    size_t GetSize() const { return m_Size; }
    uint64_t GetLayout() const { return m_Layout; }

    // A copy of `count` elements (references inside them still to be set); null when counting.
    template<class T>
    T* Copy(const T* source, uint32_t count)
    {
        // The layout hash takes in alignment, element size and count of each copy in walk order,
        // but no values. Memories of the same shape hash alike whatever they hold, and the result
        // is the same whether counting or copying.
        for (const uint64_t word : {uint64_t(alignof(T)), uint64_t(sizeof(T)), uint64_t(count)})
            m_Layout = (m_Layout ^ word) * kLayoutPrime;
        // Rounds the position up to the type's alignment. After the 192-byte root and a 40-byte
        // controller the position is 232, and a 16-byte aligned record goes to 240. This aligns
        // only relative to the base, so the base itself must be 16-byte aligned.
        m_Size = (m_Size + alignof(T) - 1) & ~(alignof(T) - 1);
        T* const placed = m_Base != nullptr ? reinterpret_cast<T*>(m_Base + m_Size) : nullptr;
        m_Size += sizeof(T) * count;
        // The raw copy also brings along the source's self-relative offsets, which are wrong at
        // the new address. Each reference in the copied record has to be set again.
        if (placed != nullptr)
            std::memcpy(static_cast<void*>(placed), source, sizeof(T) * count);
        return placed;
    }

private:
    static constexpr uint64_t kLayoutPrime = 0x100000001b3ull;

    uint8_t* m_Base;
    size_t m_Size = 0;
    uint64_t m_Layout = 0xcbf29ce484222325ull;
};

// Sets a reference of the packed record (nothing when counting).
template<class R, class T>
void Refer(R* packed, OffsetPtr<T> R::*member, const T* target)
{
    if (packed != nullptr)
        (packed->*member).Set(target);
}

// An array of plain elements; an empty one is a null reference.
template<class R, class T>
void PackArray(Packer& packer, const R& source, R* packed, OffsetPtr<T> R::*member, uint32_t count)
{
    const T* const elements = (source.*member).Get();
    // The reference is set even when there is nothing to copy, since the null must replace the
    // offset that came with the record.
    Refer(packed, member, count != 0 && elements != nullptr ? packer.Copy(elements, count) : nullptr);
}

// A referenced record, packed by `pack` (packer, record) right after the reference.
template<class R, class T, class Pack>
void PackChild(Packer& packer, const R& source, R* packed, OffsetPtr<T> R::*member, Pack pack)
{
    // The child is read through the source, because the packed record's own reference isn't valid
    // yet and the record is null when counting.
    const T* const child = (source.*member).Get();
    Refer(packed, member, child != nullptr ? pack(packer, *child) : static_cast<T*>(nullptr));
}

// An array of references, each target with its subtree before the next element.
template<class R, class T, class Pack>
void PackReferenceArray(Packer& packer, const R& source, R* packed, OffsetPtr<OffsetPtr<T>> R::*member, uint32_t count,
                        Pack pack)
{
    const OffsetPtr<T>* const references = (source.*member).Get();
    if (count == 0 || references == nullptr)
        return Refer(packed, member, static_cast<OffsetPtr<T>*>(nullptr));
    // The reference array is placed whole before the first target, so its elements stay adjacent
    // while the subtrees follow.
    OffsetPtr<T>* const array = packer.Copy(references, count);
    Refer(packed, member, array);
    for (uint32_t i = 0; i < count; ++i)
    {
        const T* const target = references[i].Get();
        // The target is packed even when counting, or its bytes would be missing from the size.
        // Null elements are set too, to overwrite the copied offset.
        T* const placed = target != nullptr ? pack(packer, *target) : nullptr;
        if (array != nullptr)
            array[i].Set(placed);
    }
}

// Fit only for records without references, as nothing inside the copy is set again.
template<class T>
T* PackPlain(Packer& packer, const T& source)
{
    return packer.Copy(&source, 1);
}

// Serves both ValueArray and ValueMask, which name their counts and arrays alike. A new kind of
// value needs a line here, or its copied reference keeps a stale offset.
template<class V>
V* PackValues(Packer& packer, const V& source)
{
    V* const packed = packer.Copy(&source, 1);
    PackArray(packer, source, packed, &V::m_BoolValues, source.m_BoolCount);
    PackArray(packer, source, packed, &V::m_IntValues, source.m_IntCount);
    PackArray(packer, source, packed, &V::m_FloatValues, source.m_FloatCount);
    PackArray(packer, source, packed, &V::m_PositionValues, source.m_PositionCount);
    PackArray(packer, source, packed, &V::m_QuaternionValues, source.m_QuaternionCount);
    PackArray(packer, source, packed, &V::m_ScaleValues, source.m_ScaleCount);
    return packed;
}

BlendTreeInstance* PackBlendTree(Packer& packer, const BlendTreeInstance& source)
{
    BlendTreeInstance* const packed = packer.Copy(&source, 1);
    PackArray(packer, source, packed, &BlendTreeInstance::leafClipLengths, source.leafCount);
    return packed;
}

StateInstance* PackState(Packer& packer, const StateInstance& source)
{
    StateInstance* const packed = packer.Copy(&source, 1);
    // Each blend tree is followed by its clip lengths before the next tree begins.
    PackReferenceArray(packer, source, packed, &StateInstance::blendTrees, source.blendTreeCount, &PackBlendTree);
    return packed;
}

StateMachineInstance* PackStateMachine(Packer& packer, const StateMachineInstance& source)
{
    StateMachineInstance* const packed = packer.Copy(&source, 1);
    // The weights come before the states. Swapping such lines gives another block layout and
    // another layout hash.
    PackArray(packer, source, packed, &StateMachineInstance::motionSetWeights, source.motionSetCount);
    PackReferenceArray(packer, source, packed, &StateMachineInstance::states, source.stateCount, &PackState);
    return packed;
}

// The layers are stored inline; each one's frozen result follows the whole array.
void PackLayers(Packer& packer, const ControllerInstance& source, ControllerInstance* packed)
{
    const LayerInstance* const layers = source.layers.Get();
    if (source.layerCount == 0 || layers == nullptr)
        return Refer(packed, &ControllerInstance::layers, static_cast<LayerInstance*>(nullptr));
    LayerInstance* const array = packer.Copy(layers, source.layerCount);
    Refer(packed, &ControllerInstance::layers, array);
    for (uint32_t l = 0; l < source.layerCount; ++l)
    {
        // When counting there is no array to point into, so each layer is passed as null and its
        // saved records are only measured.
        LayerInstance* const layer = array != nullptr ? array + l : nullptr;
        // Each of the four saved records may be null on its own, and such a layer takes less room.
        // Size and layout thus depend on what is saved at the moment, not just on the controller.
        PackChild(packer, layers[l], layer, &LayerInstance::savedValues, &PackValues<ValueArray>);
        PackChild(packer, layers[l], layer, &LayerInstance::savedMask, &PackValues<ValueMask>);
        PackChild(packer, layers[l], layer, &LayerInstance::savedMotion, &PackPlain<MotionRecord>);
        PackChild(packer, layers[l], layer, &LayerInstance::savedHumanPose, &PackPlain<HumanPose>);
    }
}

ControllerInstance* PackController(Packer& packer, const ControllerInstance& source)
{
    ControllerInstance* const packed = packer.Copy(&source, 1);
    PackReferenceArray(packer, source, packed, &ControllerInstance::stateMachines, source.stateMachineCount, &PackStateMachine);
    PackLayers(packer, source, packed);
    // The weights have no count of their own; there is one for each layer.
    PackArray(packer, source, packed, &ControllerInstance::layerWeights, source.layerCount);
    PackChild(packer, source, packed, &ControllerInstance::parameterValues, &PackValues<ValueArray>);
    return packed;
}

AnimatorInstance* PackTree(Packer& packer, const AnimatorInstance& source)
{
    // The root is the first copy, at offset 0, so the packed instance has the same address as the
    // block.
    AnimatorInstance* const packed = packer.Copy(&source, 1);
    PackChild(packer, source, packed, &AnimatorInstance::controllerInstance, &PackController);
    return packed;
}
}

size_t GetPackedAnimatorMemorySize(const AnimatorInstance& memory)
{
    Packer counter(nullptr);
    PackTree(counter, memory);
    return counter.GetSize();
}

// Runs the counting walk for its hash alone; nothing is allocated or written.
uint64_t GetAnimatorMemoryLayout(const AnimatorInstance& memory)
{
    Packer counter(nullptr);
    PackTree(counter, memory);
    return counter.GetLayout();
}

// The place must be 16-byte aligned, hold at least GetPackedAnimatorMemorySize bytes and not
// overlap the source, which is read throughout the walk.
AnimatorInstance* PackAnimatorMemoryInto(const AnimatorInstance& memory, void* place)
{
    // The block is filled in one pass; gaps between records are zero.
    std::memset(place, 0, GetPackedAnimatorMemorySize(memory));
    Packer packer(static_cast<uint8_t*>(place));
    return PackTree(packer, memory);
}

AnimatorInstance* PackAnimatorMemory(const AnimatorInstance& memory, memory::Allocator& allocator, size_t& size)
{
    // The size is known before the allocation and is reported even if that fails and null is
    // returned. The 16 matches the strictest alignment among the packed records.
    size = GetPackedAnimatorMemorySize(memory);
    void* const block = allocator.Allocate(size, 16);
    return block != nullptr ? PackAnimatorMemoryInto(memory, block) : nullptr;
}
