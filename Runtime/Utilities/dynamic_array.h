#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"

// The engine's growable array of plain elements. It carries its memory label and can borrow
// memory it does not own (the top bit of the capacity); the first growth copies it out.
// Elements are copied as bytes: no constructors or destructors run, so only trivially copyable
// types are taken.
//
// Growth that cannot be had (more than max_size() elements, or memory the allocator refuses)
// ends the process rather than let a caller write through a failed allocation. A caller sized by
// outside input asks try_resize_initialized, which answers false and leaves the array as it was.
template<class T, size_t Align = alignof(T)>
class dynamic_array
{
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    explicit dynamic_array(MemLabelId label = kMemDynamicArray) : m_Label(label) {}

    dynamic_array(size_t count, MemLabelId label) : m_Label(label) { resize_uninitialized(count); }

    dynamic_array(size_t count, const T& value, MemLabelId label) : m_Label(label) { resize_initialized(count, value); }

    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }

    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }

    ~dynamic_array()
    {
        // A byte copy of an element that owns memory shares that memory with the original,
        // which frees it: such elements belong in a container that copies them by their
        // constructors. Elements must copy as bytes and need no destructor (a pair of plain
        // values does; its assignment alone is not trivial). Checked here, where every array's
        // element type is complete.
        static_assert(std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>,
                      "dynamic_array holds only trivially copyable elements");
        if (owns_data())
            FreeWithLabel(m_Data, m_Label);
    }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            if (owns_data())
                FreeWithLabel(m_Data, m_Label);
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemLabelId get_label() const { return m_Label; }
    void set_label(MemLabelId label) { m_Label = label; }

    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    // The most elements an array holds.
    static constexpr size_t max_size() { return kNotOwnedBit - 1; }

    void reserve(size_t count)
    {
        if (!try_reserve(count))
            std::abort();
    }

    T& push_back_uninitialized()
    {
        must_grow_for(m_Size + 1);
        return m_Data[m_Size++];
    }

    T& push_back(const T& value)
    {
        const T copy = value; // the value may live in this array
        T& slot = push_back_uninitialized();
        std::memcpy(static_cast<void*>(&slot), &copy, sizeof(T));
        return slot;
    }

    template<class... Args>
    T& emplace_back(Args&&... args)
    {
        return push_back(T(std::forward<Args>(args)...));
    }

    // Appends count elements without initializing them; returns the first.
    T* append_uninitialized(size_t count)
    {
        const size_t oldSize = m_Size;
        must_grow_for(oldSize + count);
        m_Size = static_cast<uint32_t>(oldSize + count);
        return m_Data + oldSize;
    }

    void append(const T* first, size_t count)
    {
        if (count == 0)
            return;
        const size_t oldSize = m_Size;
        must_grow_for(oldSize + count);
        std::memmove(static_cast<void*>(m_Data + oldSize), first, count * sizeof(T));
        m_Size = static_cast<uint32_t>(oldSize + count);
    }

    void pop_back() { --m_Size; }

    void resize_uninitialized(size_t count)
    {
        must_grow_for(count);
        m_Size = static_cast<uint32_t>(count);
    }

    void resize_initialized(size_t count, const T& value = T())
    {
        if (!try_resize_initialized(count, value))
            std::abort();
    }

    // False, with the array unchanged, when it cannot grow that far.
    [[nodiscard]] bool try_resize_initialized(size_t count, const T& value = T())
    {
        const T copy = value; // the value may live in this array
        const size_t oldSize = m_Size;
        if (!grow_for(count))
            return false;
        m_Size = static_cast<uint32_t>(count);
        for (size_t i = oldSize; i < count; ++i)
            std::memcpy(static_cast<void*>(m_Data + i), &copy, sizeof(T));
        return true;
    }

    void assign(const T* first, const T* last)
    {
        const size_t count = static_cast<size_t>(last - first);
        if (count > capacity() || !owns_data())
        {
            dynamic_array fresh(m_Label);
            fresh.must_grow_for(count);
            if (count != 0)
                std::memcpy(static_cast<void*>(fresh.m_Data), first, count * sizeof(T));
            fresh.m_Size = static_cast<uint32_t>(count);
            *this = std::move(fresh);
            return;
        }
        if (count != 0)
            std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = static_cast<uint32_t>(count);
    }

    // Points the array at memory it does not own.
    void assign_external(T* first, T* last)
    {
        if (owns_data())
            FreeWithLabel(m_Data, m_Label);
        m_Data = first;
        m_Size = static_cast<uint32_t>(last - first);
        m_Capacity = static_cast<uint32_t>(m_Size) | kNotOwnedBit;
    }

    iterator insert(iterator position, const T& value)
    {
        const size_t index = static_cast<size_t>(position - m_Data);
        const T copy = value;
        must_grow_for(m_Size + 1);
        std::memmove(static_cast<void*>(m_Data + index + 1), m_Data + index, (m_Size - index) * sizeof(T));
        std::memcpy(static_cast<void*>(m_Data + index), &copy, sizeof(T));
        ++m_Size;
        return m_Data + index;
    }

    iterator erase(iterator position) { return erase(position, position + 1); }

    iterator erase(iterator first, iterator last)
    {
        const size_t index = static_cast<size_t>(first - m_Data);
        const size_t count = static_cast<size_t>(last - first);
        const size_t tail = m_Size - index - count;
        if (tail != 0) // an empty array has no storage to move within
            std::memmove(static_cast<void*>(first), last, tail * sizeof(T));
        m_Size -= static_cast<uint32_t>(count);
        return m_Data + index;
    }

    void clear() { m_Size = 0; }

    // Gives back the capacity beyond the size (resized in place where the allocator can).
    void shrink_to_fit()
    {
        if (!owns_data() || capacity() == m_Size)
            return;
        if (m_Size == 0)
        {
            clear_dealloc();
            return;
        }
        m_Data = static_cast<T*>(ReallocWithLabel(m_Data, m_Size * sizeof(T), Align, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        m_Capacity = m_Size;
    }

    void clear_dealloc()
    {
        if (owns_data())
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    static constexpr uint32_t kNotOwnedBit = 0x80000000u;

    bool try_reserve(size_t count)
    {
        if (count <= capacity())
            return true;
        if (count > max_size())
            return false;
        if (!owns_data() || m_Data == nullptr)
        {
            T* block = static_cast<T*>(MallocWithLabel(count * sizeof(T), Align, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
            if (block == nullptr)
                return false;
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(block), m_Data, m_Size * sizeof(T));
            m_Data = block;
        }
        else
        {
            T* const block =
                static_cast<T*>(ReallocWithLabel(m_Data, count * sizeof(T), Align, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
            if (block == nullptr)
                return false;
            m_Data = block;
        }
        m_Capacity = static_cast<uint32_t>(count);
        return true;
    }

    // Doubles the capacity until it holds count, as far as max_size(); the exact count when the
    // doubled one cannot be had.
    bool grow_for(size_t count)
    {
        if (count <= capacity())
            return true;
        if (count > max_size())
            return false;
        size_t next = capacity() == 0 ? 1 : capacity() * 2;
        while (next < count)
            next *= 2;
        return try_reserve(next < max_size() ? next : max_size()) || try_reserve(count);
    }

    void must_grow_for(size_t count)
    {
        if (!grow_for(count))
            std::abort();
    }

    T* m_Data = nullptr;
    MemLabelId m_Label;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
};
