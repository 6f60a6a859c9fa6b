/*
 * Keeps one record per registered class and answers lookups by ID, name and derivation. Callbacks
 * are recorded per class ID first; InitializeClassRegistry then runs the register callbacks, which
 * fill the records through RegisterClass, and turns the base chains into the bit table that
 * IsDerivedFromClassID reads. CreateClassMaps has to run before a class is registered or looked
 * up, while recording callbacks needs no maps. Produce builds objects through a record's factory.
 */
#include "Runtime/BaseClasses/ClassRegistry.h"

#include <cstring>
#include <map>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// A std::map does not move its nodes, so base pointers, the record table and the name keys stay
// valid as classes are added. A container that relocates its elements would leave all three
// dangling.
typedef std::map<int, ClassRecord, std::less<int>, stl_allocator<std::pair<const int, ClassRecord>, kMemBaseObject>>
    ClassMap;
// Keys point at the records' own name storage.
typedef std::map<const char*, int, CStringLess, stl_allocator<std::pair<const char* const, int>, kMemBaseObject>>
    ClassNameMap;
typedef dynamic_array<ClassCallbackEntry> ClassCallbackTable;
// The records of the class IDs below kClassRecordTableLimit by index, null where none is
// registered, so finding one is a single load; larger IDs are found in the map.
typedef dynamic_array<const ClassRecord*> ClassRecordTable;
constexpr int kClassRecordTableLimit = 4096;

OwnedPtr<ClassMap, kMemBaseObject> s_ClassMap;
OwnedPtr<ClassNameMap, kMemBaseObject> s_ClassNameMap;
OwnedPtr<ClassRecordTable, kMemBaseObject> s_ClassRecordTable;
OwnedPtr<ClassCallbackTable, kMemBaseObject> s_ClassCallbacks;

const EngineString s_EmptyClassName;

template<class Member>
void CallClassCallbacks(Member member)
{
    if (s_ClassCallbacks == nullptr)
        return;
    // Callbacks may record further entries, so the size is read again after each call.
    for (size_t classID = 0; classID < s_ClassCallbacks->size(); ++classID)
    {
        // Copied out before the call, since a callback that records an entry can grow the table
        // and move its storage. Entries run in ascending class ID, in the clean-up pass too.
        const ClassCallback callback = (*s_ClassCallbacks)[classID].*member;
        if (callback != nullptr)
            callback();
    }
}
}

DynamicBitset Object::ms_IsDerivedFromBitMap;
int Object::ms_ClassCount = 0;

void CreateClassMaps()
{
    s_ClassMap = TAMSO_NEW_OWNED(ClassMap, kMemBaseObject)();
    s_ClassNameMap = TAMSO_NEW_OWNED(ClassNameMap, kMemBaseObject)();
    s_ClassRecordTable = TAMSO_NEW_OWNED(ClassRecordTable, kMemBaseObject)(kMemBaseObject);
}

void DestroyClassMaps()
{
    // The table and the name map point into the records, so the class map goes last. The count of
    // 0 makes IsDerivedFromClassID answer false before it touches the emptied bit table.
    DestroyOwned(s_ClassRecordTable);
    DestroyOwned(s_ClassNameMap);
    DestroyOwned(s_ClassMap);
    Object::ms_IsDerivedFromBitMap.Resize(0);
    Object::ms_ClassCount = 0;
}

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initializeClass,
                            ClassCallback postInitializeClass, ClassCallback cleanupClass)
{
    if (s_ClassCallbacks == nullptr)
        s_ClassCallbacks = TAMSO_NEW_OWNED(ClassCallbackTable, kMemBaseObject)(kMemBaseObject);
    if (s_ClassCallbacks->size() < static_cast<size_t>(classID) + 1)
        s_ClassCallbacks->resize_initialized(classID + 1, ClassCallbackEntry{});

    ClassCallbackEntry& entry = (*s_ClassCallbacks)[classID];
    if (entry.registerClass != nullptr || entry.initializeClass != nullptr || entry.postInitializeClass != nullptr ||
        entry.cleanupClass != nullptr)
    {
        const EngineString message =
            FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogStringToConsole(message.c_str(), 0, "", 0, kError | kFatal | kReportBug);
    }
    entry = {registerClass, initializeClass, postInitializeClass, cleanupClass};
}

void Object::RegisterClass(int classID, int baseClassID, const char* className, int size, ClassFactory factory,
                           bool isAbstract)
{
    // The first registration of an ID wins. RegisterListedClass relies on this: a base registered
    // early for a subclass comes here again when its own callback runs.
    if (FindClassRecord(classID) != nullptr)
        return;
    ClassRecord& record = (*s_ClassMap)[classID];
    // The base has to be registered already, or the chain ends here and the class derives only
    // from itself. Object's base of -1 is found nowhere and gives null.
    record.base = FindClassRecord(baseClassID);
    record.factory = factory;
    record.classID = classID;
    record.className = className;
    record.size = size;
    record.isAbstract = isAbstract;
    (*s_ClassNameMap)[record.className.c_str()] = classID;
    if (classID >= 0 && classID < kClassRecordTableLimit)
    {
        if (s_ClassRecordTable->size() <= static_cast<size_t>(classID))
            s_ClassRecordTable->resize_initialized(static_cast<size_t>(classID) + 1, nullptr);
        (*s_ClassRecordTable)[classID] = &record;
    }
}

const ClassRecord* Object::FindClassRecord(int classID)
{
    if (classID >= 0 && classID < kClassRecordTableLimit)
        return static_cast<size_t>(classID) < s_ClassRecordTable->size() ? (*s_ClassRecordTable)[classID] : nullptr;
    const ClassMap::const_iterator found = s_ClassMap->find(classID);
    return found != s_ClassMap->end() ? &found->second : nullptr;
}

const EngineString& Object::ClassIDToString(int classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return record != nullptr ? record->className : s_EmptyClassName;
}

int Object::StringToClassID(const char* name)
{
    const ClassNameMap::const_iterator found = s_ClassNameMap->find(name);
    return found != s_ClassNameMap->end() ? found->second : -1;
}

int Object::StringToClassID(const EngineString& name)
{
    return StringToClassID(name.c_str());
}

// Answers 0 for an unknown class and for Object alike, and 0 is also Object's own ID, so a caller
// climbing the chain has to stop there.
int Object::GetSuperClassID(int classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

Object* Object::Produce(int classID, int instanceID, MemLabelId label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;

    Object* const object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID == 0)
        return mode == kCreateObjectDefaultNoLock ? object->AssignNewInstanceIDNoLock() : object->AssignNewInstanceID();

    // In mode kCreateObjectFromNonMainThread neither branch below runs, so the object leaves here
    // with its ID set but is not in the map.
    object->SetInstanceID(instanceID);
    object->CacheClassID();
    if (mode == kCreateObjectDefault)
    {
        ObjectLifetimeLock lock;
        InsertIntoIDMap(object);
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        InsertIntoIDMap(object);
    }
    return object;
}

// Appends in ascending class ID without clearing the array, and includes the base class itself.
// IDs of ms_ClassCount and above are left out, since IsDerivedFromClassID is false for them.
void Object::FindAllDerivedClasses(int baseClassID, dynamic_array<int>& classIDs, int onlyNonAbstract)
{
    for (const auto& [classID, record] : *s_ClassMap)
    {
        if (!IsDerivedFromClassID(classID, baseClassID))
            continue;
        if (onlyNonAbstract == 1 && record.isAbstract)
            continue;
        classIDs.push_back(classID);
    }
}

void Object::InitializeClassRegistry()
{
    CallClassCallbacks(&ClassCallbackEntry::registerClass);

    ms_ClassCount = kLargestEngineClassID;
    // Resize keeps old bits that fit, so dropping to 0 first gives a table of zeros on a repeated
    // start.
    ms_IsDerivedFromBitMap.Resize(0);
    ms_IsDerivedFromBitMap.Resize(static_cast<size_t>(ms_ClassCount) * ms_ClassCount, false);

    for (int derived = 0; derived < ms_ClassCount; ++derived)
    {
        const ClassRecord* derivedRecord = FindClassRecord(derived);
        if (derivedRecord == nullptr)
            continue;
        for (int base = 0; base < ms_ClassCount; ++base)
        {
            const ClassRecord* baseRecord = FindClassRecord(base);
            if (baseRecord == nullptr)
                continue;
            // The derived class picks the row and the base the column. Camera (20) climbs 20, 8,
            // 2, 18, 0, so row 20 gets those five bits, its own included.
            bool derives = false;
            for (const ClassRecord* walk = derivedRecord; walk != nullptr && !derives; walk = walk->base)
                derives = walk == baseRecord;
            ms_IsDerivedFromBitMap.Assign(static_cast<size_t>(derived) * ms_ClassCount + base, derives);
        }
    }
}

void Object::CallInitializeClassCallbacks()
{
    CallClassCallbacks(&ClassCallbackEntry::initializeClass);
}

void Object::CallPostInitializeClassCallbacks()
{
    CallClassCallbacks(&ClassCallbackEntry::postInitializeClass);
}

void Object::CallCleanupClassCallbacks()
{
    CallClassCallbacks(&ClassCallbackEntry::cleanupClass);
    // The recorded entries end here; another start needs them recorded again.
    DestroyOwned(s_ClassCallbacks);
}
