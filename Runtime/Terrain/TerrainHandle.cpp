/*
 * Gives out, looks up and takes back terrain handles through one table of slots. Add fills a freed
 * slot or appends one, Resolve compares the handle's generation with the slot's, and Remove
 * empties the slot and raises its generation before the slot can be reused. FromScript and
 * ToScript pack and unpack the same two numbers without looking at the table.
 */
#include "Runtime/Terrain/TerrainHandle.h"

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

static_assert(sizeof(uintptr_t) >= 2 * sizeof(uint32_t), "a script's terrain field holds the slot and the generation");

namespace
{
struct RegistrySlot
{
    TerrainInstance* instance;
    uint32_t generation;
};

// The slots, slot i at index i - 1, and the free ones to take first, last freed first.
struct RegistryTable
{
    dynamic_array<RegistrySlot> slots{kMemTerrain};
    dynamic_array<uint32_t> free{kMemTerrain};
};

// Built on the first call, so a user of the table does not depend on the order in which static
// objects are initialised.
RegistryTable& Table()
{
    static RegistryTable s_Table;
    return s_Table;
}
}

TerrainHandle TerrainHandle::FromScript(const void* value)
{
    const uintptr_t bits = reinterpret_cast<uintptr_t>(value);
    return TerrainHandle{uint32_t(bits & 0xffffffffu), uint32_t(uint64_t(bits) >> 32)};
}

void* TerrainHandle::ToScript() const
{
    // Slot 3 at generation 2 becomes 0x0000000200000003.
    return reinterpret_cast<void*>(uintptr_t(uint64_t(generation) << 32 | slot));
}

TerrainInstance* TerrainRegistry::Resolve(TerrainHandle handle)
{
    const RegistryTable& table = Table();
    // A script's field can hold any bits, so the slot is checked against the table before it is
    // used as an index.
    if (handle.IsNull() || handle.slot > table.slots.size())
        return nullptr;
    const RegistrySlot& slot = table.slots[handle.slot - 1];
    return slot.generation == handle.generation ? slot.instance : nullptr;
}

TerrainHandle TerrainRegistry::Add(TerrainInstance& instance)
{
    RegistryTable& table = Table();
    if (table.free.empty())
    {
        table.slots.push_back(RegistrySlot{&instance, 1});
        // The size after the push is the 1-based number of the new slot: 1 for the first.
        return TerrainHandle{uint32_t(table.slots.size()), 1};
    }
    const uint32_t index = table.free.back();
    table.free.pop_back();
    RegistrySlot& slot = table.slots[index - 1];
    slot.instance = &instance;
    // The generation is the one Remove left: a slot first freed at generation 1 is handed out
    // again at 2.
    return TerrainHandle{index, slot.generation};
}

void TerrainRegistry::Remove(TerrainHandle handle)
{
    RegistryTable& table = Table();
    // A second removal with the same handle stops here, which keeps a slot from entering the free
    // list twice.
    if (TerrainRegistry::Resolve(handle) == nullptr)
        return;
    RegistrySlot& slot = table.slots[handle.slot - 1];
    slot.instance = nullptr;
    // Generation 0 is never handed out, so a handle of zeros in its high half is never live.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    table.free.push_back(handle.slot);
}
