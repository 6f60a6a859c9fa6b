#pragma once

#include <memory>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"

// The owner of an object made by a labelled new-expression: destroys it and frees its block
// under the label it was allocated with. The label is part of the type, so an owner of one
// label cannot take an object of another:
//
//     OwnedPtr<Window, kMemDefault> window = TAMSO_NEW_OWNED(Window, kMemDefault)(bounds);
//
// An owner of a polymorphic base frees the whole derived object (DeleteWithLabel).
template<MemLabelId Label>
struct LabelDeleter
{
    template<class T>
    void operator()(T* object) const
    {
        DeleteWithLabel(object, Label);
    }
};

template<class T, MemLabelId Label>
using OwnedPtr = std::unique_ptr<T, LabelDeleter<Label>>;

// The call site of TAMSO_NEW_OWNED, which names it to the out-of-memory report as TAMSO_NEW does.
template<class T, MemLabelId Label>
struct OwnedNew
{
    const char* file;
    int line;

    template<class... Arguments>
    OwnedPtr<T, Label> operator()(Arguments&&... arguments) const
    {
        return OwnedPtr<T, Label>(new (Label, false, alignof(T), file, line) T(std::forward<Arguments>(arguments)...));
    }
};

// TAMSO_NEW_OWNED(Type, label)(arguments): TAMSO_NEW(Type, label)(arguments) given to its owner.
#define TAMSO_NEW_OWNED(type, label) (OwnedNew<type, label>{__FILE__, __LINE__})

// Destroys the owned object while the owner still points at it, then empties the owner: for an
// object reached through its owner's accessor while it is destroyed (reset empties the owner
// first).
template<class T, MemLabelId Label>
void DestroyOwned(OwnedPtr<T, Label>& owner)
{
    owner.get_deleter()(owner.get());
    (void)owner.release();
}
