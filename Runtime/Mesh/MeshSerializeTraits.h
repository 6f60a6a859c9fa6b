#pragma once

#include <cstddef>

#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Serialize/Transfer/SerializeTraits.h"

// Transfer traits of the mesh's records: none holds a persistent pointer, so the reference walk
// skips them; records whose bytes are their binary form are read and written in bulk.
template<class T, size_t MinimumSize, bool Bulk>
struct MeshRecordSerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = Bulk;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSize = MinimumSize;

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

template<>
struct SerializeTraits<BoneInfluence> : MeshRecordSerializeTraits<BoneInfluence, sizeof(BoneInfluence), true> {};
