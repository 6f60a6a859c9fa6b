#pragma once

class GenerateTypeTree;
class StreamedBinaryRead;
class StreamedBinaryWrite;

namespace velmoro
{
struct AvatarConstant;
namespace memory
{
class Allocator;
}
}

// What reading an avatar constant found wrong with the stream's counts.
struct AvatarConstantReadFaults
{
    bool nodeAndIDCountsDiffer = false; // a skeleton's "m_Node" and "m_ID" counts
    bool fixedArrayOverflow = false;    // a fixed array stored more entries than it holds
};

// The stored form of an avatar constant: the field "m_Avatar" of type "AvatarConstant"
// (version 3), its records in field order. Offset references store their target's fields (a
// null one gets a default target from the allocator first, so every record is written and
// kept), arrays their count and elements, fixed arrays their capacity and every entry; a
// skeleton stores its node count before "m_Node" and again before "m_ID".
//
// Reading creates what it meets in the allocator, each at its defaults, checks every count
// against the bytes left before anything is sized to it, keeps what fits a fixed array (the
// surplus is read and dropped) and reports the faults it passed over: a skeleton whose two
// counts differ keeps no nodes. The type tree describes the fields without touching the
// constant.
void TransferAvatarConstant(velmoro::AvatarConstant& constant, StreamedBinaryRead& transfer, velmoro::memory::Allocator& allocator,
                            AvatarConstantReadFaults& faults);
void TransferAvatarConstant(velmoro::AvatarConstant& constant, StreamedBinaryWrite& transfer, velmoro::memory::Allocator& allocator);
void TransferAvatarConstant(velmoro::AvatarConstant& constant, GenerateTypeTree& transfer, velmoro::memory::Allocator& allocator);

// Whether every index of a constant read from outside lies in its array: node parents (before
// the node) and axes, the poses' node counts, the name IDs, the human and reverse index arrays,
// the root-motion bone and index array, and the human's bone, collider and hand indices; and
// whether a human holds what the humanoid passes rely on: the root and then the hips as its
// first two nodes, every required bone, the frame of every mapped body and finger bone, and an
// avatar node for each of its nodes. Null when the constant is sound, else what is wrong.
const char* CheckAvatarConstant(const velmoro::AvatarConstant& constant);
// A human's index array without an avatar node (-1) for one of its nodes: what is wrong, or null.
const char* CheckHumanSkeletonIndex(const velmoro::AvatarConstant& constant);
