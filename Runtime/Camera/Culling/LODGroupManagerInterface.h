#pragma once

#include "Runtime/Utilities/Seam.h"

#include <cstdint>

struct CullingParameters;

// The LOD groups' current masks and fades, one entry per group (entry 0 unused).
class ILODGroupManager
{
public:
    virtual ~ILODGroupManager() = default;
    virtual int GetLODGroupCount() const = 0;
    virtual void CalculateLODMasks(const CullingParameters& parameters, uint8_t* masks, float* fades) = 0;
};
template<> Seam<ILODGroupManager> Seams::Slot<ILODGroupManager>;

