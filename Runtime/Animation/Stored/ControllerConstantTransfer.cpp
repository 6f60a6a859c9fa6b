/*
 * Moves a controller block through a binary reader, a binary writer or a type tree generator, and
 * checks the indices of a block that was read. One template, ControllerBlockTransfer, walks the
 * records for all three, so the order of its calls is the stored format. Control runs from the
 * controller down through layers, state machines, states, transitions and blend trees, with
 * blob::Fields handling the references and arrays. Reading bounds counts by the bytes left and
 * notes a state whose paired arrays differ in length, but leaves index ranges to
 * CheckControllerConstant. That check goes from state machines to layers, because the layer checks
 * follow references the earlier ones have proved present.
 */
#include "Runtime/Animation/Stored/ControllerConstantTransfer.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Animation/Stored/BlobFields.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace velmoro
{
// Passed to blob::Fields::Reference as the maker of a target for a null reference. It may return
// null when memory runs out; the fields then pass through a scratch record, which keeps the stream
// position right while the reference stays null.
ConditionConstant* ConstructConditionConstant(memory::Allocator& allocator)
{
    return memory::NewRecord<ConditionConstant>(allocator, 4);
}

StateConstant* ConstructStateConstant(memory::Allocator& allocator)
{
    return memory::NewRecord<StateConstant>(allocator, 4);
}

LayerConstant* ConstructLayerConstant(memory::Allocator& allocator)
{
    return memory::NewRecord<LayerConstant>(allocator, 4);
}

SkeletonMask* ConstructSkeletonMask(memory::Allocator& allocator)
{
    return memory::NewRecord<SkeletonMask>(allocator, 4);
}

Blend1dDataConstant* ConstructBlend1dDataConstant(memory::Allocator& allocator)
{
    return memory::NewRecord<Blend1dDataConstant>(allocator, 4);
}

// A node made for a null reference starts with a duration of zero. Reading replaces that with the
// stored value; writing a null reference stores the zero itself.
BlendTreeNodeConstant* ConstructBlendTreeNodeConstant(memory::Allocator& allocator)
{
    BlendTreeNodeConstant* const node = memory::NewRecord<BlendTreeNodeConstant>(allocator, 4);
    // NewRecord can fail, and the null has to reach Reference unchanged so that it falls back to
    // its scratch target.
    if (node != nullptr)
        node->m_Duration = 0.0f;
    return node;
}

namespace
{
// Serves the record types that have no constructor function of their own above.
template<class T> T* ConstructZeroedBlockRecord(memory::Allocator& allocator)
{
    return memory::NewRecord<T>(allocator, 4);
}

// The fewest stream bytes of each record, which bound the counts a reader accepts.
constexpr uint64_t kBlockLayerBytes = 34;
// Two array counts, the default state and the motion set count: 4 * 4 = 16. These minimums take
// arrays as empty and leave out alignment padding, since a bound larger than a real record would
// refuse valid streams.
constexpr uint64_t kBlockStateMachineBytes = 16;
// Four array counts (16), five 4-byte scalars (20) and three one-byte flags (3) make 39. A stored
// count of 10 states therefore needs at least 390 bytes left before anything is allocated for it.
constexpr uint64_t kBlockStateBytes = 39;
// The condition count and five 4-byte scalars make 24, and the m_Atomic flag adds 1.
constexpr uint64_t kBlockTransitionBytes = 25;
constexpr uint64_t kBlockConditionBytes = 16;
constexpr uint64_t kBlockLeafInfoBytes = 8;
// The node count and the count of the blend event table, both 4 bytes; the references themselves
// store nothing.
constexpr uint64_t kBlockBlendTreeBytes = 8;
// Three 4-byte scalars and the child count (16), one count in the 1D data (4), five counts in the
// 2D data (20), three more scalars (12) and the mirror flag (1) make 53. A field added to
// BlendTreeNode or Blend2d changes this sum.
constexpr uint64_t kBlockBlendTreeNodeBytes = 53;
constexpr uint64_t kBlockNeighborListBytes = 4;
constexpr uint64_t kBlockSkeletonMaskElementBytes = 8;
constexpr size_t kBlockFloat4Alignment = 16;
constexpr size_t kBlockBoolAlignment = 1;

// The records of a block for one transfer kind, in stream order.
template<class TransferFunction> class ControllerBlockTransfer
{
public:
    ControllerBlockTransfer(TransferFunction& transfer, memory::Allocator& allocator) : m_Fields(transfer, allocator) {}

    // The four calls are in stream order, and the binary forms carry no names to find a field by,
    // so swapping two of them would misread existing data.
    void Controller(ControllerConstant& controller)
    {
        References("m_LayerArray", controller.m_LayerCount, controller.m_LayerArray, kBlockLayerBytes, "LayerConstant",
                   &ConstructLayerConstant, [&](LayerConstant& target) { Layer(target); });
        References("m_StateMachineArray", controller.m_StateMachineCount, controller.m_StateMachineArray,
                   kBlockStateMachineBytes, "StateMachineConstant", &ConstructZeroedBlockRecord<StateMachineConstant>,
                   [&](StateMachineConstant& target) { StateMachine(target); });
        ValueTable("m_Values", controller.m_Values);
        m_Fields.Reference("m_DefaultValues", "ValueArray", controller.m_DefaultValues,
                           &ConstructZeroedBlockRecord<ValueArray>, [&](ValueArray& values) { Values(values); });
    }

    // Stays true unless a read met a state whose index and leaf arrays kept different counts; once
    // false, it stays false for the whole block.
    bool CountsAgree() const { return m_CountsAgree; }

private:
    using Fields = blob::Fields<TransferFunction>;

    // An array of references to records of one type, each stored as its record.
    template<class T, class Body>
    void References(const char* name, uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, uint64_t recordBytes,
                    const char* type, T* (*construct)(memory::Allocator&), Body&& body)
    {
        // A reader gets the array as new zeroed references, so Reference creates a record for each
        // one as its fields arrive. A writer also fills null entries, which changes the controller
        // being written and takes memory from the allocator.
        m_Fields.Array(name, count, array, recordBytes, [&](OffsetPtr<T>& reference, const char* element) {
            m_Fields.Reference(element, type, reference, construct, body);
        });
    }

    void ValueTable(const char* name, OffsetPtr<ValueArrayConstant>& table)
    {
        m_Fields.Reference(name, "ValueArrayConstant", table, &blob::CreateEmptyValueArrayConstant,
                           [&](ValueArrayConstant& target) { blob::TransferValueArrayConstant(m_Fields, target); });
    }

    void Float4Array(const char* name, uint32_t& count, OffsetPtr<math::float4>& values)
    {
        // Elements go one component at a time through Float4, which also gives the type tree its
        // x, y, z and w. The 16-byte alignment applies to the array in memory, not to the stream.
        m_Fields.Array(
            name, count, values, blob::kFloat4Bytes,
            [&](math::float4& value, const char* element) { m_Fields.Float4(value, element); }, kBlockFloat4Alignment);
    }

    void Values(ValueArray& values)
    {
        m_Fields.PlainArray("m_BoolValues", values.m_BoolCount, values.m_BoolValues, kBlockBoolAlignment);
        // Booleans take one byte each, so their array can end at any offset; the stream is
        // realigned before the 32-bit count of the integers.
        m_Fields.Align();
        m_Fields.PlainArray("m_IntValues", values.m_IntCount, values.m_IntValues);
        m_Fields.PlainArray("m_FloatValues", values.m_FloatCount, values.m_FloatValues);
        Float4Array("m_PositionValues", values.m_PositionCount, values.m_PositionValues);
        Float4Array("m_QuaternionValues", values.m_QuaternionCount, values.m_QuaternionValues);
        Float4Array("m_ScaleValues", values.m_ScaleCount, values.m_ScaleValues);
    }

    void Layer(LayerConstant& layer)
    {
        // May hold kNoStateMachine; CheckControllerConstant skips such a layer and requires any
        // other value to be an index into m_StateMachineArray.
        m_Fields.Scalar(layer.m_StateMachineIndex, "m_StateMachineIndex");
        m_Fields.Scalar(layer.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        m_Fields.Record("m_BodyMask", "HumanPoseMask", &layer.m_BodyMask, [&] {
            m_Fields.Scalar(layer.m_BodyMask.word0, "word0");
            m_Fields.Scalar(layer.m_BodyMask.word1, "word1");
        });
        // A layer without a mask is still written as an empty one, a count of zero, so the fields
        // after it keep their place.
        m_Fields.Reference("m_SkeletonMask", "SkeletonMask", layer.m_SkeletonMask, &ConstructSkeletonMask,
                           [&](SkeletonMask& mask) {
                               m_Fields.Array("m_Data", mask.m_Count, mask.m_Data, kBlockSkeletonMaskElementBytes,
                                              [&](SkeletonMaskElement& entry, const char* element) {
                                                  m_Fields.Record(element, "SkeletonMaskElement", &entry, [&] {
                                                      m_Fields.Scalar(entry.m_PathHash, "m_PathHash");
                                                      m_Fields.Scalar(entry.m_Weight, "m_Weight");
                                                  });
                                              });
                           });
        m_Fields.Scalar(layer.m_Binding, "m_Binding");
        // The cast text is part of the field's name as the type tree describes it, so tidying the
        // string would change the described format.
        m_Fields.template EnumScalar<LayerBlendingMode, int32_t>(layer.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        m_Fields.Scalar(layer.m_DefaultWeight, "m_DefaultWeight");
        m_Fields.Scalar(layer.m_IKPass, "m_IKPass");
        m_Fields.Scalar(layer.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        // The two flags before this take one byte each; the padding lets the next layer start
        // aligned.
        m_Fields.Align();
    }

    void StateMachine(StateMachineConstant& machine)
    {
        References("m_StateConstantArray", machine.m_StateConstantCount, machine.m_StateConstantArray, kBlockStateBytes,
                   "StateConstant", &ConstructStateConstant, [&](StateConstant& target) { State(target); });
        // These transitions belong to the machine rather than to one state, but use the same
        // record, and their destinations index the same state array.
        Transitions("m_AnyStateTransitionConstantArray", machine.m_AnyStateTransitionConstantCount,
                    machine.m_AnyStateTransitionConstantArray);
        m_Fields.Scalar(machine.m_DefaultState, "m_DefaultState");
        m_Fields.Scalar(machine.m_MotionSetCount, "m_MotionSetCount");
    }

    void Transitions(const char* name, uint32_t& count, OffsetPtr<OffsetPtr<TransitionConstant>>& transitions)
    {
        References(name, count, transitions, kBlockTransitionBytes, "TransitionConstant",
                   &ConstructZeroedBlockRecord<TransitionConstant>, [&](TransitionConstant& target) { Transition(target); });
    }

    void Transition(TransitionConstant& transition)
    {
        References("m_ConditionConstantArray", transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                   kBlockConditionBytes, "ConditionConstant", &ConstructConditionConstant,
                   [&](ConditionConstant& target) { Condition(target); });
        // An index into the states of the machine that owns the transition; CheckBlockStateMachine
        // and CheckBlockState hold it below the state count.
        m_Fields.Scalar(transition.m_DestinationState, "m_DestinationState");
        m_Fields.Scalar(transition.m_ID, "m_ID");
        m_Fields.Scalar(transition.m_UserID, "m_UserID");
        m_Fields.Scalar(transition.m_TransitionDuration, "m_TransitionDuration");
        m_Fields.Scalar(transition.m_TransitionOffset, "m_TransitionOffset");
        m_Fields.Scalar(transition.m_Atomic, "m_Atomic");
        m_Fields.Align();
    }

    void Condition(ConditionConstant& condition)
    {
        m_Fields.template EnumScalar<ConditionMode, uint32_t>(condition.m_ConditionMode, "m_ConditionMode");
        m_Fields.Scalar(condition.m_EventID, "m_EventID");
        m_Fields.Scalar(condition.m_EventThreshold, "m_EventThreshold");
        m_Fields.Scalar(condition.m_ExitTime, "m_ExitTime");
    }

    // The index array and the leaf array both have one entry per motion set and share
    // m_BlendTreeConstantIndexCount in memory, though the stream stores a count for each. The rest
    // of the record is independent of that pairing.
    void State(StateConstant& state)
    {
        Transitions("m_TransitionConstantArray", state.m_TransitionConstantCount, state.m_TransitionConstantArray);
        // Both per-motion-set arrays store the shared count; a reader keeps them equally long.
        m_Fields.PlainArray("m_BlendTreeConstantIndexArray", state.m_BlendTreeConstantIndexCount,
                            state.m_BlendTreeConstantIndexArray);
        // A copy is needed because reading an array overwrites the count it is given. Passing the
        // shared count would lose the length of the index array and hide a difference between the
        // two.
        uint32_t leafCount = state.m_BlendTreeConstantIndexCount;
        m_Fields.Array("m_LeafInfoArray", leafCount, state.m_LeafInfoArray, kBlockLeafInfoBytes,
                       [&](LeafInfoConstant& info, const char* element) {
                           m_Fields.Record(element, "LeafInfoConstant", &info, [&] {
                               m_Fields.PlainArray("m_IDArray", info.m_IDCount, info.m_IDArray);
                               m_Fields.Scalar(info.m_IndexOffset, "m_IndexOffset");
                           });
                       });
        if constexpr (Fields::kReads)
        {
            // These are the counts kept, not the counts stored: an array refused for lack of bytes
            // or memory has a count of zero and so also shows up here as a difference.
            if (leafCount != state.m_BlendTreeConstantIndexCount)
            {
                m_CountsAgree = false;
                // Cutting to the shorter length keeps both arrays in bounds under the one count.
                // With 3 indices and 2 leaf entries the state keeps 2 motion sets, and the third
                // index is ignored.
                state.m_BlendTreeConstantIndexCount = std::min(leafCount, state.m_BlendTreeConstantIndexCount);
            }
        }
        References("m_BlendTreeConstantArray", state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray,
                   kBlockBlendTreeBytes, "BlendTreeConstant", &ConstructZeroedBlockRecord<BlendTreeConstant>,
                   [&](BlendTreeConstant& target) { BlendTree(target); });
        m_Fields.Scalar(state.m_NameID, "m_NameID");
        m_Fields.Scalar(state.m_PathID, "m_PathID");
        m_Fields.Scalar(state.m_TagID, "m_TagID");
        m_Fields.Scalar(state.m_Speed, "m_Speed");
        m_Fields.Scalar(state.m_CycleOffset, "m_CycleOffset");
        m_Fields.Scalar(state.m_IKOnFeet, "m_IKOnFeet");
        m_Fields.Scalar(state.m_Loop, "m_Loop");
        m_Fields.Scalar(state.m_Mirror, "m_Mirror");
        // Three one-byte flags end the record, so padding is needed before the next one.
        m_Fields.Align();
    }

    void BlendTree(BlendTreeConstant& tree)
    {
        // The tree is stored flat: nodes name their children by index into this array, and
        // CheckBlockBlendTree relies on children coming after their parent.
        References("m_NodeArray", tree.m_NodeCount, tree.m_NodeArray, kBlockBlendTreeNodeBytes, "BlendTreeNodeConstant",
                   &ConstructBlendTreeNodeConstant, [&](BlendTreeNodeConstant& target) { BlendTreeNode(target); });
        ValueTable("m_BlendEventArrayConstant", tree.m_BlendEventArrayConstant);
    }

    void BlendTreeNode(BlendTreeNodeConstant& node)
    {
        // Called inside the record that Reference has opened, before any field, so the version
        // applies to the node as a whole.
        m_Fields.Version(2);
        m_Fields.template EnumScalar<BlendType, uint32_t>(node.m_BlendType, "m_BlendType");
        m_Fields.Scalar(node.m_BlendEventID, "m_BlendEventID");
        m_Fields.Scalar(node.m_BlendEventYID, "m_BlendEventYID");
        m_Fields.PlainArray("m_ChildIndices", node.m_ChildCount, node.m_ChildIndices);
        // The one-dimensional data is stored under the two-dimensional data's type name.
        m_Fields.Reference("m_Blend1dData", "Blend2dDataConstant", node.m_Blend1dData, &ConstructBlend1dDataConstant,
                           [&](Blend1dDataConstant& data) {
                               m_Fields.PlainArray("m_ChildThresholdArray", data.m_ChildThresholdCount,
                                                   data.m_ChildThresholdArray);
                           });
        // Both the 1D and the 2D data are stored whatever the blend type is. Data a node lacks is
        // written as an empty record: 4 bytes of count for the 1D form, 20 for the five counts of
        // the 2D form.
        m_Fields.Reference("m_Blend2dData", "Blend2dDataConstant", node.m_Blend2dData,
                           &ConstructZeroedBlockRecord<Blend2dDataConstant>,
                           [&](Blend2dDataConstant& data) { Blend2d(data); });
        m_Fields.Scalar(node.m_ClipID, "m_ClipID");
        m_Fields.Scalar(node.m_Duration, "m_Duration");
        m_Fields.Scalar(node.m_CycleOffset, "m_CycleOffset");
        m_Fields.Scalar(node.m_Mirror, "m_Mirror");
        m_Fields.Align();
    }

    void Blend2d(Blend2dDataConstant& data)
    {
        m_Fields.PlainArray("m_ChildPositionArray", data.m_ChildPositionCount, data.m_ChildPositionArray);
        m_Fields.PlainArray("m_ChildMagnitudeArray", data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray);
        m_Fields.PlainArray("m_ChildPairVectorArray", data.m_ChildPairVectorCount, data.m_ChildPairVectorArray);
        m_Fields.PlainArray("m_ChildPairAvgMagInvArray", data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray);
        // A list of lists: each element is a count and its own block of values, so an empty list
        // still takes the 4 bytes given as the minimum.
        m_Fields.Array("m_ChildNeighborListArray", data.m_ChildNeighborListCount, data.m_ChildNeighborListArray,
                       kBlockNeighborListBytes, [&](MotionNeighborList& list, const char* element) {
                           m_Fields.Record(element, "MotionNeighborList", &list, [&] {
                               m_Fields.PlainArray("m_NeighborArray", list.m_NeighborCount, list.m_NeighborArray);
                           });
                       });
    }

    Fields m_Fields;
    bool m_CountsAgree = true;
};

// Returns false only for a read that met differing counts, since writing and describing never
// clear the flag.
template<class TransferFunction>
bool TransferControllerBlock(ControllerConstant& controller, TransferFunction& transfer, memory::Allocator& allocator)
{
    ControllerBlockTransfer<TransferFunction> block(transfer, allocator);
    if constexpr (std::is_same_v<TransferFunction, GenerateTypeTree>)
    {
        // Describing works on a default controller and on example elements, so the caller's
        // constant is neither read nor changed.
        ControllerConstant described;
        block.Controller(described);
    }
    else
    {
        block.Controller(controller);
    }
    return block.CountsAgree();
}

// The leaves of motion set `motionSet` over the machine's states, or false when a state's leaf
// range leaves them.
bool BlockLeafRangesFit(const StateMachineConstant& machine, uint32_t motionSet)
{
    // The sum is 64 bits wide because the leaf counts of many states can add up to more than 32
    // bits hold.
    uint64_t total = 0;
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        // Dereferenced without a test: the machine must have passed CheckBlockStateMachine first,
        // which rejects missing states.
        const StateConstant& state = *machine.m_StateConstantArray[s];
        // A state with fewer motion sets than the one asked for adds no leaves, and the second
        // loop skips it in the same way.
        if (motionSet < state.m_BlendTreeConstantIndexCount)
            total += state.m_LeafInfoArray[motionSet].m_IDCount;
    }
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *machine.m_StateConstantArray[s];
        if (motionSet >= state.m_BlendTreeConstantIndexCount)
            continue;
        const LeafInfoConstant& info = state.m_LeafInfoArray[motionSet];
        // The offset is widened before the addition, because in 32 bits an offset of 0xFFFFFFFF
        // plus 2 leaves would wrap to 1 and pass. With states of 2 and 3 leaves the total is 5: an
        // offset of 3 with 2 leaves ends at 5 and fits, an offset of 4 ends at 6 and fails.
        if (uint64_t(info.m_IndexOffset) + info.m_IDCount > total)
            return false;
    }
    return true;
}

// Returns null when every node is present and every child index is valid, else a message for the
// first fault found.
const char* CheckBlockBlendTree(const BlendTreeConstant& tree)
{
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant* const node = tree.m_NodeArray[n].Get();
        // A node stays null when the reader had no memory for it.
        if (node == nullptr)
            return "a blend tree has a missing node";
        for (uint32_t c = 0; c < node->m_ChildCount; ++c)
        {
            const uint32_t child = node->m_ChildIndices[c];
            // A child must come later in the array than its parent, which rules out cycles and
            // self-references, so a walk down the tree must end. In a tree of 5 nodes, node 2 may
            // name only 3 or 4 as children.
            if (child <= n || child >= tree.m_NodeCount)
                return "a blend-tree node's child index is out of range";
        }
    }
    return nullptr;
}

// stateCount is that of the owning machine, which the destinations of the transitions index.
const char* CheckBlockState(const StateConstant& state, uint32_t stateCount)
{
    for (uint32_t t = 0; t < state.m_TransitionConstantCount; ++t)
    {
        const TransitionConstant* const transition = state.m_TransitionConstantArray[t].Get();
        if (transition == nullptr || transition->m_DestinationState >= stateCount)
            return "a transition's destination state is out of range";
    }
    for (uint32_t m = 0; m < state.m_BlendTreeConstantIndexCount; ++m)
    {
        const int32_t index = state.m_BlendTreeConstantIndexArray[m];
        // -1 is accepted as a motion set without a blend tree, and lower values are rejected. The
        // sign is tested before the cast, which would turn -1 into a huge index. With 2 trees the
        // valid values are -1, 0 and 1.
        if (index < -1 || (index >= 0 && uint32_t(index) >= state.m_BlendTreeConstantCount))
            return "a state's blend-tree index is out of range";
    }
    for (uint32_t b = 0; b < state.m_BlendTreeConstantCount; ++b)
    {
        const BlendTreeConstant* const tree = state.m_BlendTreeConstantArray[b].Get();
        if (tree == nullptr)
            return "a state has a missing blend tree";
        if (const char* fault = CheckBlockBlendTree(*tree))
            return fault;
    }
    return nullptr;
}

const char* CheckBlockStateMachine(const StateMachineConstant& machine)
{
    const uint32_t stateCount = machine.m_StateConstantCount;
    // A machine without states has no valid default, so the field is not tested there. An
    // any-state transition in such a machine still fails below, as no destination is less than
    // zero.
    if (stateCount != 0 && machine.m_DefaultState >= stateCount)
        return "a state machine's default state is out of range";
    // All states are proved present before any is dereferenced, both by the last loop here and
    // later by BlockLeafRangesFit.
    for (uint32_t s = 0; s < stateCount; ++s)
    {
        if (machine.m_StateConstantArray[s].IsNull())
            return "a state machine has a missing state";
    }
    for (uint32_t t = 0; t < machine.m_AnyStateTransitionConstantCount; ++t)
    {
        const TransitionConstant* const transition = machine.m_AnyStateTransitionConstantArray[t].Get();
        if (transition == nullptr || transition->m_DestinationState >= stateCount)
            return "a transition's destination state is out of range";
    }
    for (uint32_t s = 0; s < stateCount; ++s)
    {
        if (const char* fault = CheckBlockState(*machine.m_StateConstantArray[s], stateCount))
            return fault;
    }
    return nullptr;
}
} // namespace
} // namespace velmoro

// False means that at least one state was cut to the shorter of its two per-motion-set arrays; the
// controller is still filled in. True says nothing about index ranges, which
// CheckControllerConstant tests separately.
bool TransferControllerConstant(velmoro::ControllerConstant& controller, StreamedBinaryRead& transfer,
                                velmoro::memory::Allocator& allocator)
{
    return velmoro::TransferControllerBlock(controller, transfer, allocator);
}

// The controller is not const because null references in it receive new records from the
// allocator, which must live as long as the controller uses them.
void TransferControllerConstant(velmoro::ControllerConstant& controller, StreamedBinaryWrite& transfer,
                                velmoro::memory::Allocator& allocator)
{
    velmoro::TransferControllerBlock(controller, transfer, allocator);
}

// The allocator is passed only to fit the shared template; describing creates its examples on the
// stack.
void TransferControllerConstant(velmoro::ControllerConstant& controller, GenerateTypeTree& transfer,
                                velmoro::memory::Allocator& allocator)
{
    velmoro::TransferControllerBlock(controller, transfer, allocator);
}

// Returns null for a sound controller, else the message of the first fault. It expects array
// counts that match their arrays, as the reader leaves them.
const char* CheckControllerConstant(const velmoro::ControllerConstant& controller)
{
    using namespace velmoro;
    // Machines are checked whether or not a layer uses them, and before the layers, whose leaf
    // check dereferences both machine and states.
    for (uint32_t m = 0; m < controller.m_StateMachineCount; ++m)
    {
        const StateMachineConstant* const machine = controller.m_StateMachineArray[m].Get();
        if (machine == nullptr)
            return "a state machine is missing";
        if (const char* fault = CheckBlockStateMachine(*machine))
            return fault;
    }
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* const layer = controller.m_LayerArray[l].Get();
        if (layer == nullptr)
            return "a layer is missing";
        const uint32_t index = layer->m_StateMachineIndex;
        // The sentinel must be let through before the range test, which would otherwise treat it
        // as an index.
        if (index == kNoStateMachine)
            continue;
        if (index >= controller.m_StateMachineCount)
            return "a layer's state machine index is out of range";
        // Checked per layer rather than per machine, because the motion set comes from the layer
        // and two layers may use different sets of one machine. A set that no state has passes,
        // having no leaf ranges to test.
        if (!BlockLeafRangesFit(*controller.m_StateMachineArray[index], layer->m_StateMachineMotionSetIndex))
            return "a state's leaf range is out of range";
    }
    return nullptr;
}
