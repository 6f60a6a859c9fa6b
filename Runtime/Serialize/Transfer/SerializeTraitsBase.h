#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// How one field type is transferred by every transfer kind.
//
// A structure provides `static const char* GetTypeString()` (its type-tree type name) and a
// member `template<class TransferFunction> void Transfer(TransferFunction& transfer)` that
// transfers its fields in order. Scalars are described here; strings, containers and pairs in
// SerializeTraits.h; persistent pointers in PPtr.h. Each trait tells:
// - kIsBasicType: a scalar whose bytes are its binary form (arrays of them move in bulk);
// - kMightContainPPtr: the reference walk must visit it;
// - kMinimumSize: the fewest bytes one value takes in a stream, which bounds the element count
//   a reader accepts before it sizes a container.
//
// A structure whose binary form is its memory (scalar fields transferred in declaration order,
// no padding, no alignment, nothing done on reading) also declares
// `static constexpr bool kTransferredAsBytes = true;`: the binary transfers then move one value,
// and arrays of them, in single copies. Type trees and the other transfers still see its fields.
template<class T>
consteval bool IsTransferredAsBytes()
{
    if constexpr (requires { requires T::kTransferredAsBytes; })
    {
        static_assert(std::is_trivially_copyable_v<T>, "a value transferred as bytes must be trivially copyable");
        return true;
    }
    return false;
}
template<class T>
inline constexpr bool kIsTransferredAsBytes = IsTransferredAsBytes<T>();

template<class T>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = !kIsTransferredAsBytes<T>;
    static constexpr size_t kMinimumSize = kIsTransferredAsBytes<T> ? sizeof(T) : 1;

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

template<class T>
struct BasicSerializeTraits
{
    static constexpr bool kIsBasicType = true;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSize = sizeof(T);

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { transfer.TransferBasicData(data); }
};

#define TAMSO_BASIC_SERIALIZE_TRAITS(TYPE, NAME)                     \
    template<>                                                      \
    struct SerializeTraits<TYPE> : BasicSerializeTraits<TYPE>       \
    {                                                               \
        static const char* GetTypeString() { return NAME; }         \
    };

TAMSO_BASIC_SERIALIZE_TRAITS(int32_t, "int")
TAMSO_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
TAMSO_BASIC_SERIALIZE_TRAITS(float, "float")
TAMSO_BASIC_SERIALIZE_TRAITS(bool, "bool")
TAMSO_BASIC_SERIALIZE_TRAITS(char, "char")
TAMSO_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
TAMSO_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
TAMSO_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
TAMSO_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")

#undef TAMSO_BASIC_SERIALIZE_TRAITS
