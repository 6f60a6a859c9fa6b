#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/Files/SerializedFileFormat.h"
#include "Runtime/Serialize/Remapping/PersistentIdentifier.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// What a written file declares about itself; the defaults are what this player reads.
struct SerializedFileWriterSettings
{
    const char* versionString = kTamsoReleaseVersion;
    int32_t targetPlatform = kSerializedFileTargetPlatform;
    bool longPathIDs = false;
};

// Writes a version-9, little-endian serialized file: the header, the metadata with the object
// table (ascending path IDs) and the external references, then each object's data through its
// binary write transfer under kTransferSerializedFile. A persistent pointer to an object added
// here is written as (0, its path ID); to an object declared with AddExternalObject as that
// object's (file ID, path ID); to anything else as (0, 0).
class SerializedFileWriter
{
public:
    explicit SerializedFileWriter(const SerializedFileWriterSettings& settings = SerializedFileWriterSettings());
    SerializedFileWriter(const SerializedFileWriter&) = delete;
    SerializedFileWriter& operator=(const SerializedFileWriter&) = delete;

    // Appends an external reference; returns its file ID (1 for the first).
    int32_t AddExternalReference(const FileIdentifier& file);
    // The object is written under the path ID, which must be non-zero and unused. The object must
    // live until the file is written.
    bool AddObject(Object& object, int32_t pathID);
    // Declares where an object of another file lives, for the references to it.
    void AddExternalObject(int32_t instanceID, int32_t fileID, int32_t pathID);

    // The whole file; false, with an error, when it cannot be represented.
    bool WriteToMemory(dynamic_array<uint8_t>& bytes);
    bool WriteToFile(const char* path);

private:
    struct ObjectEntry
    {
        Object* object;
        int32_t pathID;
        uint32_t byteStart;
        uint32_t byteSize;
    };

    class IdentifierMapper : public PersistentIdentifierMapper
    {
    public:
        void Add(int32_t instanceID, int32_t fileID, int32_t pathID);
        bool Contains(int32_t instanceID) const;
        LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) override;
        int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier) override;

    private:
        struct Entry
        {
            int32_t instanceID;
            LocalSerializedObjectIdentifier identifier;
        };
        std::vector<Entry, stl_allocator<Entry, kMemSerialization>> m_Entries;
    };

    bool WriteObjectData(dynamic_array<uint8_t>& data);
    void WriteMetadata(dynamic_array<uint8_t>& metadata) const;

    SerializedFileWriterSettings m_Settings;
    std::vector<ObjectEntry, stl_allocator<ObjectEntry, kMemSerialization>> m_Objects;
    std::vector<FileIdentifier, stl_allocator<FileIdentifier, kMemSerialization>> m_ExternalReferences;
    IdentifierMapper m_Mapper;
};
