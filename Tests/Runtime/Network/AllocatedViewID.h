#pragma once

#include <cstdint>

#include "Runtime/Network/NetworkViewID.h"

// The view ID a batch handed out under the number.
inline NetworkViewID Allocated(uint32_t id)
{
    NetworkViewID viewID;
    viewID.SetAllocatedID(id);
    return viewID;
}
