/*
 * Profiler callbacks enter reported static areas and virtual tables into one process-wide record,
 * and a Reader gives access to it under the same mutex. StartTracking sets the tracking flag
 * before it installs the callbacks, so the first event is already kept. StopTracking removes the
 * callbacks first, then clears the flag and empties the record.
 */
#include "Runtime/Mono/Embedding/ManagedStaticAreas.h"

#include <mono/metadata/profiler.h>

#include <mutex>

#include "Runtime/Allocator/MemoryMacros.h"

namespace ManagedStaticAreas
{
namespace
{
struct Record
{
    std::mutex lock;
    MonoProfilerHandle profiler = nullptr;
    bool tracking = false;
    AreaMap classAreas;
    AreaMap threadAreas;
    VTableSet vtables;
};

// Made once and never destroyed: runtime threads may still report storage while the process
// ends, after static objects are gone.
Record& GetRecord()
{
    static Record* const s_Record = TAMSO_NEW(Record, kMemMono)();
    return *s_Record;
}

void OnRootRegistered(MonoProfiler*, const mono_byte* start, uintptr_t size, MonoGCRootSource source, const void* key,
                      const char*)
{
    // Thread-static and context-static roots share threadAreas; roots of any other source are
    // skipped before the lock is taken.
    const bool classStatics = source == MONO_ROOT_SOURCE_STATIC;
    if (!classStatics && source != MONO_ROOT_SOURCE_THREAD_STATIC && source != MONO_ROOT_SOURCE_CONTEXT_STATIC)
        return;
    Record& record = GetRecord();
    const std::lock_guard<std::mutex> guard(record.lock);
    // A callback already under way when StopTracking removes it may get the lock only after the
    // maps were emptied; the flag keeps it from filling them again.
    if (!record.tracking)
        return;
    const Area area{start, static_cast<size_t>(size), classStatics ? key : nullptr};
    (classStatics ? record.classAreas : record.threadAreas)[start] = area;
}

void OnRootUnregistered(MonoProfiler*, const mono_byte* start)
{
    Record& record = GetRecord();
    const std::lock_guard<std::mutex> guard(record.lock);
    // The event does not tell the root's source, so both maps are tried; erasing an absent key
    // does nothing.
    record.classAreas.erase(start);
    record.threadAreas.erase(start);
}

void OnVTableLoaded(MonoProfiler*, MonoVTable* vtable)
{
    Record& record = GetRecord();
    const std::lock_guard<std::mutex> guard(record.lock);
    if (record.tracking)
        record.vtables.insert(vtable);
}

void SetCallbacks(MonoProfilerHandle profiler, bool on)
{
    mono_profiler_set_gc_root_register_callback(profiler, on ? &OnRootRegistered : nullptr);
    mono_profiler_set_gc_root_unregister_callback(profiler, on ? &OnRootUnregistered : nullptr);
    mono_profiler_set_vtable_loaded_callback(profiler, on ? &OnVTableLoaded : nullptr);
}
}

void StartTracking()
{
    Record& record = GetRecord();
    {
        const std::lock_guard<std::mutex> guard(record.lock);
        if (record.tracking)
            return;
        record.tracking = true;
    }
    if (record.profiler == nullptr)
        record.profiler = mono_profiler_create(nullptr);
    SetCallbacks(record.profiler, true);
}

void StopTracking()
{
    Record& record = GetRecord();
    if (record.profiler != nullptr)
        SetCallbacks(record.profiler, false);
    const std::lock_guard<std::mutex> guard(record.lock);
    record.tracking = false;
    // Swapping with an empty temporary also frees the bucket storage, which clear() may keep.
    AreaMap().swap(record.classAreas);
    AreaMap().swap(record.threadAreas);
    VTableSet().swap(record.vtables);
}

// The mutex is not recursive: a thread that holds a Reader must not make a second one or call
// StopTracking.
Reader::Reader()
{
    GetRecord().lock.lock();
}

Reader::~Reader()
{
    GetRecord().lock.unlock();
}

bool Reader::IsTracking() const
{
    return GetRecord().tracking;
}

const AreaMap& Reader::ClassAreas() const
{
    return GetRecord().classAreas;
}

const AreaMap& Reader::ThreadAreas() const
{
    return GetRecord().threadAreas;
}

bool Reader::IsVTable(const void* pointer) const
{
    const VTableSet& vtables = GetRecord().vtables;
    return vtables.find(pointer) != vtables.end();
}
}
