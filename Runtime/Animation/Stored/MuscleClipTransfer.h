#pragma once

class GenerateTypeTree;
class StreamedBinaryRead;
class StreamedBinaryWrite;

namespace velmoro
{
struct ClipMuscleConstant;
namespace memory
{
class Allocator;
}
}

// The stored form of a muscle clip: the field "m_MuscleClip" of type "ClipMuscleConstant"
// (version 2), its records in field order. Offset references store only their target's
// fields, arrays their count and elements, fixed arrays their count and elements as well.
//
// Reading creates the records and arrays it meets in the allocator: a missing clip or binding
// is made empty first, an array of count 0 stays null, and a fixed array keeps what fits its
// capacity (the rest is read and dropped). Counts are checked against the bytes left before
// anything is sized to them. Writing stores every fixed array at its capacity; a missing clip
// or binding is made empty in the allocator first and stays with the constant. The type tree
// describes the fields without touching the constant.
void TransferMuscleClip(velmoro::ClipMuscleConstant& constant, StreamedBinaryRead& transfer, velmoro::memory::Allocator& allocator);
void TransferMuscleClip(velmoro::ClipMuscleConstant& constant, StreamedBinaryWrite& transfer, velmoro::memory::Allocator& allocator);
void TransferMuscleClip(velmoro::ClipMuscleConstant& constant, GenerateTypeTree& transfer, velmoro::memory::Allocator& allocator);
