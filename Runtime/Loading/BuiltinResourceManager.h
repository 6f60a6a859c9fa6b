#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// The engine's built-in assets by name and class: each entry ties a name and a class ID to the
// object's local ID in the built-in resource file and to the instance ID reserved for it. Objects
// load on first request. Main thread only.
class BuiltinResourceManager
{
public:
    struct Resource
    {
        const char* name;
        int32_t classID;
        int32_t localID;
        int32_t instanceID;
    };

    explicit BuiltinResourceManager(const char* resourceFile = kResourceFile) : m_ResourceFile(resourceFile) {}

    // The object of that name and exactly that class ID; null (silently) for a pair that was
    // never registered, null with an error when the object cannot be loaded or has another class.
    // An object that was unloaded lost its tie to the file: the entry takes the instance ID the
    // persistent manager reserves for it afresh, and loads it again under that.
    Object* GetResource(int classID, const char* name);
    // Appends one entry (unsorted) and returns its instance ID; the name is not copied.
    int RegisterResource(int localID, const char* name, const char* className);
    // Orders the entries by name (strcmp), then class ID, for the lookups.
    void SortResources();
    const dynamic_array<Resource>& GetResources() const { return m_Resources; }

    static constexpr const char* kResourceFile = "Library/tamso default resources";

private:
    int ReserveInstanceID(int localID) const;

    dynamic_array<Resource> m_Resources{kMemResource};
    EngineString m_ResourceFile;
};

// The global table, between the start-up registry's initialize and cleanup calls.
BuiltinResourceManager& GetBuiltinResourceManager();
// Registers every built-in asset and sorts the table.
void RegisterBuiltinResources(BuiltinResourceManager& manager);
// Once at engine graphics start-up, on the global table (nothing while it does not exist); then
// registers the table as the built-in resources of the subsystems below the loading code.
void InitializeBuiltinResources();
// The global table's GetResource; null while the table does not exist.
Object* FindBuiltinResource(int classID, const char* name);
// The initialize and cleanup pair of the start-up registry (order 0).
void CreateBuiltinResourceManager();
void DestroyBuiltinResourceManager();
