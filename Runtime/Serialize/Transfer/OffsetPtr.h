#pragma once

#include <cstdint>
#include <cstring>

// A reference stored as the distance in bytes from the pointer itself to its target (0: null),
// so that a block of structures that refer to each other can be copied to any address and read
// in place. Eight bytes of 4-byte alignment: the 64-bit signed distance, low word first. In a
// blob the low word is the 32-bit offset and the high word the resolved-address slot, which
// the blob leaves zero; offsets in a blob are never negative, so both readings agree.
template<class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    // A copy refers to the same target from its own address.
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }

    T* Get() const
    {
        const int64_t offset = GetOffset();
        return offset == 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + offset);
    }
    void Set(const T* target)
    {
        const int64_t offset = target == nullptr ? 0 : reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this);
        std::memcpy(m_Words, &offset, sizeof(offset));
    }
    bool IsNull() const { return GetOffset() == 0; }

    T& operator*() const { return *Get(); }
    T* operator->() const { return Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

private:
    int64_t GetOffset() const
    {
        int64_t offset;
        std::memcpy(&offset, m_Words, sizeof(offset));
        return offset;
    }

    uint32_t m_Words[2] = {0, 0};
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a blob's offset is the low word of the distance");
