#include "Runtime/Mono/Embedding/MonoHeapLiveness.h"

#include <dlfcn.h>
#include <pthread.h>

#include <mono/metadata/metadata.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Embedding/ManagedStaticAreas.h"
#include "Runtime/Mono/Embedding/StoppedWorldTables.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kReportBatch = 64;
constexpr int kElementsPerDrain = 64;
constexpr size_t kObjectHeaderSize = 2 * sizeof(void*);

// The collector's lock and world stop, as its own collections take them: the calling thread
// first enters the runtime's unsafe state (it touches managed memory), then takes the lock and
// suspends every other thread through the runtime's suspend machinery. With them the
// collector's lookup of the block an address lies in. Resolved at run time: a runtime built with
// another collector lacks them, and the walk then runs with the world going and without the
// areas it can only scan word by word.
class CollectorWorld
{
public:
    CollectorWorld()
        : m_Base(reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "GC_base"))),
          m_Lock(static_cast<pthread_mutex_t*>(dlsym(RTLD_DEFAULT, "GC_allocate_ml"))),
          m_Stop(reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "GC_stop_world"))),
          m_Start(reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "GC_start_world"))),
          m_EnterUnsafe(reinterpret_cast<void* (*)(void**)>(dlsym(RTLD_DEFAULT, "mono_threads_enter_gc_unsafe_region_unbalanced"))),
          m_ExitUnsafe(reinterpret_cast<void (*)(void*, void**)>(dlsym(RTLD_DEFAULT, "mono_threads_exit_gc_unsafe_region_unbalanced")))
    {
        if (!Available())
            ErrorString("The managed heap walk cannot stop the runtime's threads; it runs with them going.");
    }

    // The cookie of the state change, for Start. The state changes note the caller's stack
    // position, so they take a local of each call.
    void* Stop() const
    {
        if (!Available())
            return nullptr;
        void* stackData = nullptr;
        void* const cookie = m_EnterUnsafe(&stackData);
        pthread_mutex_lock(m_Lock);
        m_Stop();
        return cookie;
    }

    void Start(void* cookie) const
    {
        if (!Available())
            return;
        m_Start();
        pthread_mutex_unlock(m_Lock);
        void* stackData = nullptr;
        m_ExitUnsafe(cookie, &stackData);
    }

    // Whether the address is the start of a block of the collector's heap.
    bool IsBlockStart(const void* address) const
    {
        return Available() && m_Base(const_cast<void*>(address)) == address;
    }

    bool Available() const
    {
        return m_Base != nullptr && m_Lock != nullptr && m_Stop != nullptr && m_Start != nullptr && m_EnterUnsafe != nullptr &&
               m_ExitUnsafe != nullptr;
    }

private:
    void* (*m_Base)(void*);
    pthread_mutex_t* m_Lock;
    void (*m_Stop)();
    void (*m_Start)();
    void* (*m_EnterUnsafe)(void**);
    void (*m_ExitUnsafe)(void*, void**);
};

const CollectorWorld& GetCollectorWorld()
{
    static const CollectorWorld s_World;
    return s_World;
}

bool IsEmbeddedStruct(MonoType* type)
{
    return !mono_type_is_byref(type) && (mono_type_is_struct(type) || mono_type_get_type(type) == MONO_TYPE_TYPEDBYREF);
}

bool FieldHoldsReferences(MonoClassField* field)
{
    MonoType* const type = mono_field_get_type(field);
    if (IsEmbeddedStruct(type))
        return true;
    if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_LITERAL) != 0)
        return false;
    return mono_type_get_type(type) != MONO_TYPE_STRING && mono_type_is_reference(type);
}

bool IsStatic(MonoClassField* field)
{
    return (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0;
}

bool InstanceFieldsHoldReferences(MonoClass* klass)
{
    for (MonoClass* k = klass; k != nullptr; k = mono_class_get_parent(k))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(k, &iterator))
            if (!IsStatic(field) && FieldHoldsReferences(field))
                return true;
    }
    return false;
}
}

// Class facts are looked up once per class: bit 0 "has references".
struct TamsoLivenessState
{
    TamsoLivenessState(MonoClass* filterClass, size_t expected, TamsoLivenessCallback reportTo, void* data)
        : filter(filterClass), callback(reportTo), userData(data), objects(4 * expected), workStack(expected),
          marked(4 * expected), classFacts(256)
    {
    }

    MonoClass* filter;
    TamsoLivenessCallback callback;
    void* userData;
    size_t reportCursor = 0;
    StoppedWorldArray objects;
    StoppedWorldArray workStack;
    StoppedWorldPointerMap marked;
    StoppedWorldPointerMap classFacts;
    // Held from begin to end: the storage of static fields stays as it is while it is walked.
    ManagedStaticAreas::Reader staticAreas;
    // While set, every reference is checked to be a managed object before it is followed: the
    // walk is in memory scanned word by word, where any word may look like a reference.
    bool checkReferences = false;
    void* threadStateCookie = nullptr;
};

namespace
{
bool ClassHasReferences(TamsoLivenessState& state, MonoClass* klass)
{
    const int64_t known = state.classFacts.Find(klass);
    if (known >= 0)
        return known != 0;
    bool holds;
    if (mono_class_get_rank(klass) > 0)
    {
        MonoClass* const element = mono_class_get_element_class(klass);
        holds = !mono_class_is_valuetype(element) || (!mono_class_is_enum(element) && InstanceFieldsHoldReferences(element));
    }
    else
        holds = InstanceFieldsHoldReferences(klass);
    state.classFacts.Insert(klass, holds ? 1 : 0);
    return holds;
}

bool MatchesFilter(const TamsoLivenessState& state, MonoClass* klass)
{
    return state.filter == nullptr || klass == state.filter || mono_class_is_subclass_of(klass, state.filter, false);
}

// The start of a block of the collector's heap whose first word is a virtual table of the
// runtime: a managed object, living or not yet swept.
bool IsManagedObject(const TamsoLivenessState& state, const void* address)
{
    if (address == nullptr || reinterpret_cast<uintptr_t>(address) % alignof(void*) != 0 ||
        !GetCollectorWorld().IsBlockStart(address))
        return false;
    return state.staticAreas.IsVTable(*static_cast<void* const*>(address));
}

void Mark(TamsoLivenessState& state, MonoObject* object)
{
    if (object == nullptr || state.marked.Find(object) >= 0)
        return;
    if (state.checkReferences && !IsManagedObject(state, object))
        return;
    MonoClass* const klass = mono_object_get_class(object);
    const bool hasReferences = ClassHasReferences(state, klass);
    if (!hasReferences && !MatchesFilter(state, klass))
        return;
    state.marked.Insert(object, 1);
    state.objects.Push(object);
    if (hasReferences)
        state.workStack.Push(object);
}

// Fields of a class and its parents at an object's address, or of a value embedded at one.
void TraverseFields(TamsoLivenessState& state, char* address, bool embedded, MonoClass* klass)
{
    char* const base = embedded ? address - kObjectHeaderSize : address;
    for (MonoClass* k = klass; k != nullptr; k = mono_class_get_parent(k))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(k, &iterator))
        {
            if (IsStatic(field) || !FieldHoldsReferences(field))
                continue;
            char* const location = base + mono_field_get_offset(field);
            MonoType* const type = mono_field_get_type(field);
            if (IsEmbeddedStruct(type))
                TraverseFields(state, location, true, mono_class_from_mono_type(type));
            else
                Mark(state, *reinterpret_cast<MonoObject**>(location));
        }
    }
}

void Drain(TamsoLivenessState& state);

void TraverseArray(TamsoLivenessState& state, MonoArray* array, MonoClass* arrayClass)
{
    MonoClass* const element = mono_class_get_element_class(arrayClass);
    const bool embedded = mono_class_is_valuetype(element);
    const int elementSize = mono_array_element_size(arrayClass);
    const uintptr_t length = mono_array_length(array);
    for (uintptr_t i = 0; i < length; ++i)
    {
        char* const at = mono_array_addr_with_size(array, elementSize, i);
        if (embedded)
            TraverseFields(state, at, true, element);
        else
            Mark(state, *reinterpret_cast<MonoObject**>(at));
        if ((i + 1) % kElementsPerDrain == 0)
            Drain(state);
    }
}

void Drain(TamsoLivenessState& state)
{
    while (!state.workStack.Empty())
    {
        MonoObject* const object = static_cast<MonoObject*>(state.workStack.Pop());
        MonoClass* const klass = mono_object_get_class(object);
        if (mono_class_get_rank(klass) > 0)
            TraverseArray(state, reinterpret_cast<MonoArray*>(object), klass);
        else
            TraverseFields(state, reinterpret_cast<char*>(object), false, klass);
    }
}

void ReportMatches(TamsoLivenessState& state)
{
    MonoObject* batch[kReportBatch];
    int count = 0;
    for (size_t i = state.reportCursor; i < state.objects.Size(); ++i)
    {
        MonoObject* const object = static_cast<MonoObject*>(state.objects[i]);
        if (!MatchesFilter(state, mono_object_get_class(object)))
            continue;
        batch[count++] = object;
        if (count == kReportBatch)
        {
            state.callback(batch, count, state.userData);
            count = 0;
        }
    }
    if (count > 0)
        state.callback(batch, count, state.userData);
    state.reportCursor = state.objects.Size();
}

// The static fields of one class, in its static area: those that may hold references, apart
// from thread-static and context-static ones, whose storage is per thread.
void WalkClassStatics(TamsoLivenessState& state, const ManagedStaticAreas::Area& area)
{
    MonoVTable* const vtable = static_cast<MonoVTable*>(const_cast<void*>(area.vtable));
    MonoClass* const klass = mono_vtable_class(vtable);
    if (mono_class_get_image(klass) == mono_get_corlib())
        return;
    char* const data = reinterpret_cast<char*>(const_cast<uint8_t*>(area.start));
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        const uint32_t offset = mono_field_get_offset(field);
        if (!IsStatic(field) || !FieldHoldsReferences(field) || offset == static_cast<uint32_t>(-1) ||
            offset + sizeof(void*) > area.size)
            continue;
        MonoType* const type = mono_field_get_type(field);
        if (IsEmbeddedStruct(type))
            TraverseFields(state, data + offset, true, mono_class_from_mono_type(type));
        else
            Mark(state, *reinterpret_cast<MonoObject**>(data + offset));
    }
}

// An area of thread-static or context-static fields. The runtime keeps no map of which of its
// words are references, so every word that is a managed object counts as one: an object such
// a field holds is never missed, and a plain number that happens to equal an object's address
// only keeps that object.
void WalkThreadStatics(TamsoLivenessState& state, const ManagedStaticAreas::Area& area)
{
    void* const* const words = reinterpret_cast<void* const*>(area.start);
    const size_t count = area.size / sizeof(void*);
    for (size_t i = 0; i < count; ++i)
        Mark(state, static_cast<MonoObject*>(words[i]));
}

constexpr size_t kMinimumExpected = 1000;
}

extern "C" {
TamsoLivenessState* mono_tamso_liveness_begin(MonoClass* filter, int expectedCount, TamsoLivenessCallback callback,
                                              void* userData)
{
    // Whatever may log does so before the record of static areas is held: a log handler may run
    // managed code, which may make storage the record is told of.
    const CollectorWorld& world = GetCollectorWorld();
    bool tracking;
    {
        const ManagedStaticAreas::Reader areas;
        tracking = areas.IsTracking();
    }
    if (!tracking)
        ErrorString("The managed heap walk does not know the runtime's static fields; it finds nothing they hold.");
    const size_t expected = expectedCount > static_cast<int>(kMinimumExpected) ? static_cast<size_t>(expectedCount) : kMinimumExpected;
    TamsoLivenessState* const state = TAMSO_NEW(TamsoLivenessState, kMemMono)(filter, expected, callback, userData);
    state->threadStateCookie = world.Stop();
    return state;
}

void mono_tamso_liveness_from_statics(TamsoLivenessState* state)
{
    state->reportCursor = state->objects.Size();
    state->workStack.Clear();
    for (const auto& [start, area] : state->staticAreas.ClassAreas())
    {
        if (state->staticAreas.IsVTable(area.vtable))
            WalkClassStatics(*state, area);
    }
    Drain(*state);
    if (GetCollectorWorld().Available())
    {
        state->checkReferences = true;
        for (const auto& [start, area] : state->staticAreas.ThreadAreas())
            WalkThreadStatics(*state, area);
        Drain(*state);
        state->checkReferences = false;
    }
    ReportMatches(*state);
}

void mono_tamso_liveness_from_root(MonoObject* root, TamsoLivenessState* state)
{
    state->reportCursor = state->objects.Size();
    state->workStack.Clear();
    if (root != nullptr)
        state->workStack.Push(root);
    Drain(*state);
    ReportMatches(*state);
}

void mono_tamso_liveness_end(TamsoLivenessState* state)
{
    GetCollectorWorld().Start(state->threadStateCookie);
    TAMSO_DELETE(state, kMemMono);
}
}
