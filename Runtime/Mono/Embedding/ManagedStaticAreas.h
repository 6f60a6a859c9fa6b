#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"

// Where the runtime keeps static fields, as it reports that storage to its collector: for each
// class with static fields that hold references, the class's static area in the root domain
// (closed generic types included); every area of thread-static and context-static fields, one
// or more per thread; and every virtual table the runtime made, which tells managed objects
// apart from other memory. Recorded from the runtime's own events from before it starts to
// after it stops; the managed-heap walk reads the record while the world is stopped.
namespace ManagedStaticAreas
{
struct Area
{
    const uint8_t* start;
    size_t size;
    // The class's virtual table for a class area, as the runtime names it; null for the areas of
    // thread-static and context-static fields.
    const void* vtable;
};

typedef std::unordered_map<const uint8_t*, Area, std::hash<const uint8_t*>, std::equal_to<const uint8_t*>,
                           stl_allocator<std::pair<const uint8_t* const, Area>, kMemMono>>
    AreaMap;
typedef std::unordered_set<const void*, std::hash<const void*>, std::equal_to<const void*>, stl_allocator<const void*, kMemMono>>
    VTableSet;

// Starts recording; runs before the runtime starts, so that no storage is missed. Once per
// process.
void StartTracking();
// Stops recording and drops the record; after the runtime stopped.
void StopTracking();

// The record, held unchanged while the reader lives: runtime threads that report storage in the
// meantime wait for it. Nothing under a reader may make the runtime create storage.
class Reader
{
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False when nothing is recorded (tracking never started, or stopped).
    bool IsTracking() const;
    const AreaMap& ClassAreas() const;
    const AreaMap& ThreadAreas() const;
    bool IsVTable(const void* pointer) const;
};
}
