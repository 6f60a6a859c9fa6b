#pragma once

#include <cstddef>
#include <cstdint>

class GenerateTypeTree;
class StreamedBinaryRead;
class StreamedBinaryWrite;

namespace velmoro
{
struct BlendTreeNodeConstant;
struct Blend1dDataConstant;
struct ConditionConstant;
struct ControllerConstant;
struct LayerConstant;
struct SkeletonMask;
struct StateConstant;
namespace memory
{
class Allocator;
}

// Records of a controller block at the defaults a stored record starts from (every field not
// named 0, every array empty, every reference null), or null when the allocator has none:
// a condition tests If, a transition is atomic, a state plays at speed 1 with foot IK, a layer
// runs the IK pass, a blend-tree node reads no event, plays no clip and lasts 0.
ConditionConstant* ConstructConditionConstant(memory::Allocator& allocator);
StateConstant* ConstructStateConstant(memory::Allocator& allocator);
LayerConstant* ConstructLayerConstant(memory::Allocator& allocator);
SkeletonMask* ConstructSkeletonMask(memory::Allocator& allocator);
Blend1dDataConstant* ConstructBlend1dDataConstant(memory::Allocator& allocator);
BlendTreeNodeConstant* ConstructBlendTreeNodeConstant(memory::Allocator& allocator);
}

// The stored form of a controller block: the root record's fields in memory order (layers,
// state machines with their states, transitions, conditions and blend trees, the value table
// and the default values), each offset reference as its target's fields, each array as its
// count and elements, with the alignment steps after the records that end in booleans and
// after the boolean values. A state stores its per-motion-set count before each of its two
// per-motion-set arrays.
//
// Reading and writing create every record they meet as null in the allocator first, so a
// written block keeps the empty records it was given. Reading checks each count against the
// bytes left before anything is sized to it, and returns false when a state's two
// per-motion-set counts differ (both arrays then keep the smaller count). The type tree
// describes the fields without touching the block or the allocator.
bool TransferControllerConstant(velmoro::ControllerConstant& controller, StreamedBinaryRead& transfer,
                                velmoro::memory::Allocator& allocator);
void TransferControllerConstant(velmoro::ControllerConstant& controller, StreamedBinaryWrite& transfer,
                                velmoro::memory::Allocator& allocator);
void TransferControllerConstant(velmoro::ControllerConstant& controller, GenerateTypeTree& transfer,
                                velmoro::memory::Allocator& allocator);

// Whether every index of a block read from outside lies in its array: each layer's state
// machine, each machine's default state and the destinations of its transitions, each state's
// blend-tree indices, each node's children (after the node, inside the tree) and the leaf
// ranges of each motion set (its leaf IDs and index offsets inside the layer's clips). Null
// when the block is sound, else what is wrong.
const char* CheckControllerConstant(const velmoro::ControllerConstant& controller);
