#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

namespace velmoro
{
// One flag per slot of a ValueArray made from the same constant. Booleans and triggers are
// never masked, blended or weighted: the boolean array is always empty.
struct ValueMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<bool> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<bool> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<bool> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<bool> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<bool> m_ScaleValues;
};

// Sized like CreateValueArray for the maskable kinds, every flag false.
ValueMask* CreateValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueMask(ValueMask* mask, memory::Allocator& allocator);

// Both masks of a two-mask operation come from one constant; the operations run over the
// destination's counts.
void SetValueMask(ValueMask& mask, bool flag);
void CopyValueMask(ValueMask& destination, const ValueMask& source);
void AndValueMask(ValueMask& destination, const ValueMask& other);
void OrValueMask(ValueMask& destination, const ValueMask& other);
void InvertValueMask(ValueMask& mask);
}
