#pragma once

#include <cstddef>
#include <cstdint>

namespace velmoro
{
struct AnimatorInstance;
namespace memory
{
class Allocator;
}
}

// An Animator's persistent memory (the instance with its controller instance: state machines,
// states, blend trees, layers with their frozen results, layer weights, parameters) packed into
// one block. Every record follows the reference to it, depth first in field order, each at its
// own alignment; references are self-relative, so a block is copied or moved with a plain byte
// copy and can stand in for the tree it was packed from. Packing a packed block gives the same
// bytes, and every snapshot of one bound controller has the same size.

// The bytes the packed tree takes.
size_t GetPackedAnimatorMemorySize(const velmoro::AnimatorInstance& memory);
// A digest of the tree's shape (every record and array with its type's size and alignment and
// its count, in packing order): trees of one bound controller share it, so a snapshot can stand
// in for a memory exactly when both have the same layout.
uint64_t GetAnimatorMemoryLayout(const velmoro::AnimatorInstance& memory);
// Packs into `place` (16-byte aligned, at least the packed size) and returns the packed root.
velmoro::AnimatorInstance* PackAnimatorMemoryInto(const velmoro::AnimatorInstance& memory, void* place);
// Packs into one block of the allocator (alignment 16); null when it has no memory. `size`
// receives the packed size either way.
velmoro::AnimatorInstance* PackAnimatorMemory(const velmoro::AnimatorInstance& memory, velmoro::memory::Allocator& allocator,
                                              size_t& size);
