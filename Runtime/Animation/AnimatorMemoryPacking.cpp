/*
 * Copies an Animator's instance memory, a tree of records joined by OffsetPtr references, into one
 * contiguous block. The same depth-first walk serves two passes: with a null base the Packer
 * counts bytes and hashes the layout, with a real base it also copies and the references are set.
 * Both passes must request the same copies in the same order, or the counted size would not fit
 * the filled block. Counts and children are therefore read from the source, and a null packed
 * record marks a counting pass.
 */
#include "Runtime/Animation/AnimatorMemoryPacking.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"

namespace
{
using namespace velmoro;

// Lays records out one after the other from a base; without a base it only counts the bytes.
class Packer
{
public:
    // The base must itself be aligned for the records placed, since Copy aligns offsets from it,
    // not addresses.
    explicit Packer(uint8_t* base) : m_Base(base) {}

    size_t GetSize() const { return m_Size; }
    // Depends on the alignment, size and count of each copy, in order, and not on the values
    // inside the elements.
    uint64_t GetLayout() const { return m_Layout; }

    // A copy of `count` elements (references inside them still to be set); null when counting.
    template<class T>
    T* Copy(const T* source, uint32_t count)
    {
        // Both passes fold in these words; multiplying after each xor makes their order matter,
        // and unsigned overflow simply wraps.
        for (const uint64_t word : {uint64_t(alignof(T)), uint64_t(sizeof(T)), uint64_t(count)})
            m_Layout = (m_Layout ^ word) * kLayoutPrime;
        // Rounds up to a multiple of the alignment, a power of two: at size 20 with alignment 16,
        // (20 + 15) & ~15 gives 32, a gap of 12 bytes.
        m_Size = (m_Size + alignof(T) - 1) & ~(alignof(T) - 1);
        T* const placed = m_Base != nullptr ? reinterpret_cast<T*>(m_Base + m_Size) : nullptr;
        m_Size += sizeof(T) * count;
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
    // Null targets are set too, because the bytewise copy left the source's own reference value in
    // the record.
    if (packed != nullptr)
        (packed->*member).Set(target);
}

// An array of plain elements; an empty one is a null reference.
template<class R, class T>
void PackArray(Packer& packer, const R& source, R* packed, OffsetPtr<T> R::*member, uint32_t count)
{
    const T* const elements = (source.*member).Get();
    // A zero count skips Copy altogether, so it adds neither padding nor anything to the layout.
    Refer(packed, member, count != 0 && elements != nullptr ? packer.Copy(elements, count) : nullptr);
}

// A referenced record, packed by `pack` (packer, record) right after the reference.
template<class R, class T, class Pack>
void PackChild(Packer& packer, const R& source, R* packed, OffsetPtr<T> R::*member, Pack pack)
{
    const T* const child = (source.*member).Get();
    // When counting, pack still runs to add the child's bytes; its null result is ignored because
    // packed is null as well.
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
    OffsetPtr<T>* const array = packer.Copy(references, count);
    Refer(packed, member, array);
    // For targets A and B the block holds both references, then A, everything under A, and B. The
    // array comes first because its elements are set as their targets are placed.
    for (uint32_t i = 0; i < count; ++i)
    {
        const T* const target = references[i].Get();
        // A null element keeps its slot in the array, so the indices of the others do not shift.
        T* const placed = target != nullptr ? pack(packer, *target) : nullptr;
        if (array != nullptr)
            array[i].Set(placed);
    }
}

template<class T>
T* PackPlain(Packer& packer, const T& source)
{
    return packer.Copy(&source, 1);
}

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
    PackReferenceArray(packer, source, packed, &StateInstance::blendTrees, source.blendTreeCount, &PackBlendTree);
    return packed;
}

StateMachineInstance* PackStateMachine(Packer& packer, const StateMachineInstance& source)
{
    StateMachineInstance* const packed = packer.Copy(&source, 1);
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
    // All layers are copied before any saved record, so that they stay adjacent and can be indexed
    // as one array.
    LayerInstance* const array = packer.Copy(layers, source.layerCount);
    Refer(packed, &ControllerInstance::layers, array);
    for (uint32_t l = 0; l < source.layerCount; ++l)
    {
        // Stays null when counting, so that no reference is set while the saved records are still
        // measured.
        LayerInstance* const layer = array != nullptr ? array + l : nullptr;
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
    PackArray(packer, source, packed, &ControllerInstance::layerWeights, source.layerCount);
    PackChild(packer, source, packed, &ControllerInstance::parameterValues, &PackValues<ValueArray>);
    return packed;
}

AnimatorInstance* PackTree(Packer& packer, const AnimatorInstance& source)
{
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

uint64_t GetAnimatorMemoryLayout(const AnimatorInstance& memory)
{
    Packer counter(nullptr);
    PackTree(counter, memory);
    return counter.GetLayout();
}

// The place needs room for the packed size, an alignment fit for the records, and no overlap with
// the source, which is read after the memset.
AnimatorInstance* PackAnimatorMemoryInto(const AnimatorInstance& memory, void* place)
{
    // The block is filled in one pass; gaps between records are zero.
    std::memset(place, 0, GetPackedAnimatorMemorySize(memory));
    Packer packer(static_cast<uint8_t*>(place));
    return PackTree(packer, memory);
}

// The size is set even when the allocation fails and null is returned. On success the returned
// root is the start of the block, since the first copy lands at offset 0.
AnimatorInstance* PackAnimatorMemory(const AnimatorInstance& memory, memory::Allocator& allocator, size_t& size)
{
    size = GetPackedAnimatorMemorySize(memory);
    void* const block = allocator.Allocate(size, 16);
    return block != nullptr ? PackAnimatorMemoryInto(memory, block) : nullptr;
}
