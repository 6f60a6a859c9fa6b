#pragma once

#include <cstdint>

class TerrainInstance;

// A script's name for a terrain state: a slot of the registry below and the generation the slot
// had when the state took it. When the state is destroyed the slot's generation moves on, so a
// handle kept past its state names none, even once another state takes the slot.
struct TerrainHandle
{
    uint32_t slot = 0; // 1-based; 0 names no state
    uint32_t generation = 0;

    bool IsNull() const { return slot == 0; }
    bool operator==(const TerrainHandle&) const = default;

    // The managed terrain keeps the handle in one pointer-sized field: the slot in the low half,
    // the generation in the high half.
    static TerrainHandle FromScript(const void* value);
    void* ToScript() const;
};

// The terrain states alive, by handle. A state registers as it is made and leaves as it is
// destroyed; the registry owns none. Main thread only.
class TerrainRegistry
{
public:
    // The state the handle names, or null for a null or stale handle.
    static TerrainInstance* Resolve(TerrainHandle handle);

private:
    friend class TerrainInstance;
    static TerrainHandle Add(TerrainInstance& instance);
    static void Remove(TerrainHandle handle);
};
