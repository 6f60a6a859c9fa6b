#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"

// A list that owns its elements: each is an owner of the list's label, and the list's own block
// carries the label too. Erasing an element destroys it:
//
//     OwnedVector<Screen, kMemDefault> screens;
//     screens.push_back(TAMSO_NEW_OWNED(Screen, kMemDefault)(name));
template<class T, MemLabelId Label>
using OwnedVector = std::vector<OwnedPtr<T, Label>, stl_allocator<OwnedPtr<T, Label>, Label>>;

// The owner of the element, or the end when the list does not hold it.
template<class T, MemLabelId Label>
typename OwnedVector<T, Label>::iterator FindOwned(OwnedVector<T, Label>& owners, const T* element)
{
    return std::find_if(owners.begin(), owners.end(),
                        [element](const OwnedPtr<T, Label>& owner) { return owner.get() == element; });
}

// What readers of an owned list see: the elements as plain pointers, in the list's order. The
// view reads the list itself, so it sees every later change.
template<class T, MemLabelId Label>
class OwnedVectorView
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        explicit const_iterator(typename OwnedVector<T, Label>::const_iterator at) : m_At(at) {}
        T* operator*() const { return m_At->get(); }
        const_iterator& operator++()
        {
            ++m_At;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++m_At;
            return before;
        }
        difference_type operator-(const const_iterator& other) const { return m_At - other.m_At; }
        bool operator==(const const_iterator& other) const { return m_At == other.m_At; }
        bool operator!=(const const_iterator& other) const { return m_At != other.m_At; }

    private:
        typename OwnedVector<T, Label>::const_iterator m_At;
    };

    explicit OwnedVectorView(const OwnedVector<T, Label>& owners) : m_Owners(&owners) {}

    size_t size() const { return m_Owners->size(); }
    bool empty() const { return m_Owners->empty(); }
    T* operator[](size_t index) const { return (*m_Owners)[index].get(); }
    T* front() const { return m_Owners->front().get(); }
    const_iterator begin() const { return const_iterator(m_Owners->begin()); }
    const_iterator end() const { return const_iterator(m_Owners->end()); }

private:
    const OwnedVector<T, Label>* m_Owners;
};
