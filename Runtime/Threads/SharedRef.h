#pragma once

#include <cstddef>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"

// The holder of one reference to an object that counts its references (Release, and AddRef as a
// ThreadSharedObject has it or Retain): it releases the reference when it goes, and a copy takes
// one more.
//
//     SharedRef<PropertySheet> sheet = TAMSO_NEW_SHARED(PropertySheet, kMemShader)(kMemShader);
//
// A new object's first reference belongs to the holder that adopts it.
template<class T>
void TakeSharedReference(T& object)
{
    if constexpr (requires { object.AddRef(); })
        object.AddRef();
    else
        object.Retain();
}

template<class T>
class SharedRef
{
public:
    SharedRef() = default;
    SharedRef(std::nullptr_t) {}
    SharedRef(const SharedRef& other) : m_Object(other.m_Object)
    {
        if (m_Object != nullptr)
            TakeSharedReference(*m_Object);
    }
    SharedRef(SharedRef&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    ~SharedRef()
    {
        if (m_Object != nullptr)
            m_Object->Release();
    }

    SharedRef& operator=(SharedRef other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }

    // Takes over a reference the caller holds.
    static SharedRef Adopt(T* object)
    {
        SharedRef holder;
        holder.m_Object = object;
        return holder;
    }
    // Takes one more reference to the object.
    static SharedRef Share(T* object)
    {
        if (object != nullptr)
            TakeSharedReference(*object);
        return Adopt(object);
    }

    T* get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool operator==(std::nullptr_t) const { return m_Object == nullptr; }

    void reset() { SharedRef().swap(*this); }
    void swap(SharedRef& other) noexcept { std::swap(m_Object, other.m_Object); }

private:
    T* m_Object = nullptr;
};

// The call site of TAMSO_NEW_SHARED, which names it to the out-of-memory report as TAMSO_NEW does.
template<class T>
struct SharedNew
{
    MemLabelId label;
    const char* file;
    int line;

    template<class... Arguments>
    SharedRef<T> operator()(Arguments&&... arguments) const
    {
        return SharedRef<T>::Adopt(new (label, false, alignof(T), file, line) T(std::forward<Arguments>(arguments)...));
    }
};

// TAMSO_NEW_SHARED(Type, label)(arguments): a new counted object, its first reference held.
#define TAMSO_NEW_SHARED(type, label) (SharedNew<type>{label, __FILE__, __LINE__})
