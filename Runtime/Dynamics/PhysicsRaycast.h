#pragma once

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Threads/SemaphoreLock.h"

// The physics module's rays for engine subsystems. Each shape's ray test runs under the lock,
// so that batches may be cast from several job threads at once.
class PhysicsRaycast : public IRaycast
{
public:
    int Raycast(const RaycastSegment* segments, int segmentCount, Hit* hits, uint32_t layerMask, bool staticOnly) override;
    bool RaycastClosest(const Ray& ray, float maxDistance, uint32_t layerMask, Hit& hit) override;

private:
    SemaphoreLock m_Lock;
};
