#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Math/Float4.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// One set of the values a ValueArrayConstant describes, grouped by type so that each
// operation runs one loop per kind over contiguous data. Operations between arrays (and masks)
// expect them made from one constant; they run over the destination's counts.
namespace velmoro
{
struct ValueMask;

struct ValueArray
{
    uint32_t m_BoolCount = 0; // booleans and triggers
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<math::float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<math::float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<math::float4> m_ScaleValues;
};

// The value slots that animate one skeleton node; -1 where the component is not animated.
struct TransformValueBinding
{
    int32_t m_PositionIndex = -1;
    int32_t m_QuaternionIndex = -1;
    int32_t m_ScaleIndex = -1;
};

// As many slots of each kind as the constant has entries of its types, at their defaults.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);

// Per kind, min(source count, destination count) slots by position.
void CopyValueArray(const ValueArray& source, ValueArray& destination);
// For each destination entry i with map[i] not -1 and of the same type as source entry
// map[i]: the destination slot of entry i takes the source slot of entry map[i].
void CopyValuesByMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                     const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
// The same with the map indexed by source entries: for each source entry i with map[i] not -1
// and of the type of destination entry map[i], that entry's slot takes entry i's.
void CopyValuesByMapFromSource(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                               const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
// Slot i of each maskable kind takes the source's where the mask is set; booleans are not copied.
void CopyValuesMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask);
}
