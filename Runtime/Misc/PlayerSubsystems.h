#pragma once

#include "Runtime/Text/TextMeshGenerator.h"

// The entries of the subsystems that the player calls at fixed points of its loop, its level
// loads and its shutdown.

// GUI: the cached text layouts. Expiry once per frame, after rendering; the flush when every
// object is unloaded, after each level load and at engine shutdown.
inline void ExpireUnusedGUILayouts()
{
    TextMeshGenerator::ExpireUnused();
}

inline void FlushGUILayouts()
{
    TextMeshGenerator::Flush();
}
