#pragma once

#include <cstddef>

#include "Runtime/Serialize/Transfer/SerializeTraitsBase.h"

// The traits of a record with references whose stream form takes at least MinimumSize bytes,
// which bounds the count of an array of them that a reader accepts.
template<class T, size_t MinimumSize>
struct ReferencingRecordSerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSize = MinimumSize;

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};
