#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The description of a set of typed values: the parameters of a controller (floats, integers,
// booleans and triggers) or the animated values a binding writes (floats, integers, positions,
// rotations and scales). Each entry names its value, its type and its slot in the typed array
// of a ValueArray.
namespace velmoro
{
enum class ValueType : uint32_t
{
    Float = 1,      // ValueArray::m_FloatValues, default 0
    Int = 3,        // m_IntValues, default 0
    Bool = 4,       // m_BoolValues, default false
    Position = 6,   // m_PositionValues, default (0, 0, 0, 0)
    Quaternion = 7, // m_QuaternionValues, default (0, 0, 0, 1)
    Scale = 8,      // m_ScaleValues, default (1, 1, 1, 1)
    Trigger = 9,    // m_BoolValues, default false; reset when a transition that tested it completes
    None = 10       // no slot: every operation skips the entry (any code not above is alike)
};

struct ValueConstant
{
    uint32_t m_ID = 0;     // the value's identity: the NameID of a parameter or of a binding
    uint32_t m_TypeID = 0; // carried for the constant's owners
    ValueType m_Type = ValueType::None;
    uint32_t m_Index = 0;  // slot in the typed array of its type; booleans and triggers share one numbering
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

// One entry per type, indexed in order within its type (booleans and triggers together), IDs 0.
ValueArrayConstant* CreateValueArrayConstant(const ValueType* types, uint32_t count, memory::Allocator& allocator);
// `count` entries of one type, indexed 0, 1, ..., IDs 0.
ValueArrayConstant* CreateValueArrayConstant(ValueType type, uint32_t count, memory::Allocator& allocator);
// A byte copy of the first `count` entries of the source.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);

// The first entry whose m_ID is `id`; -1 when there is none or the constant is null.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// The typed array a type's values live in; ValueKind::None for codes without one.
enum class ValueKind
{
    None,
    Bool,
    Int,
    Float,
    Position,
    Quaternion,
    Scale
};
ValueKind KindOfValueType(ValueType type);

// The slots a constant's entries take in each typed array: booleans and triggers together,
// entries without a slot not at all.
struct ValueCounts
{
    uint32_t m_Bool = 0;
    uint32_t m_Int = 0;
    uint32_t m_Float = 0;
    uint32_t m_Position = 0;
    uint32_t m_Quaternion = 0;
    uint32_t m_Scale = 0;
};
ValueCounts CountValues(const ValueArrayConstant& constant);
}
