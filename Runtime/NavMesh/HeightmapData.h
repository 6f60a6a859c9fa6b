#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

// A terrain the navigation mesh was baked over: its world position, handed unchanged to the
// terrain height sampler, and its terrain data. Read-only once loaded.
struct HeightmapData
{
    Vector3f position;
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The in-memory persistent pointer is a 32-bit instance ID.
static_assert(sizeof(HeightmapData) == 16, "three floats and an instance ID");
