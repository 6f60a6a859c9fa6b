#pragma once

#include <memory>

#include "Runtime/Allocator/MemoryMacros.h"

// Owning pointer to an object made with TAMSO_NEW(T, kMemGfxDevice).
struct GfxDeviceDeleter
{
    template<class T>
    void operator()(T* object) const
    {
        TAMSO_DELETE(object, kMemGfxDevice);
    }
};
template<class T>
using GfxDeviceOwned = std::unique_ptr<T, GfxDeviceDeleter>;
