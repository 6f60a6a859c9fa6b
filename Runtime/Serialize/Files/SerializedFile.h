#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/Files/ResourceImageFiles.h"
#include "Runtime/Serialize/Files/SerializedFileFormat.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Utilities/dynamic_array.h"

class CacheReaderBase;

// One entry of a serialized file's object table.
struct ObjectInfo
{
    int32_t pathID;
    uint32_t byteStart;  // the data offset already added
    uint32_t byteSize;
    int32_t typeID;
    int16_t classID;
    uint16_t isDestroyed;
};

// Added to every options word a serialized file is opened with.
inline constexpr TransferOptions kSerializedFileOpenedOption = 0x100;
// Block sizes of the readers a serialized file reads through.
inline constexpr size_t kSerializedFileCacheBlockSize = 7168;
inline constexpr size_t kMemorySerializedFileBlockSize = 102400;

// One open serialized file: its header and metadata are read and checked when it is opened; the
// object table and external references stay in memory and single objects are read on request
// through their class's binary read transfer. The source must stay readable while it is open.
// No lock of its own: the persistent manager's mutex guards every call.
class SerializedFile
{
public:
    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Opens a file (at a base offset inside it) through a block cache. The file keeps the images.
    bool InitializeRead(const char* path, ResourceImageFiles&& resourceImages, size_t cacheBlockSize,
                        size_t cacheBlockCount, TransferOptions options, uint32_t baseOffset);
    // Opens a file held in equal memory blocks of kMemorySerializedFileBlockSize bytes (not owned),
    // which the messages call by the name ("none" without one).
    bool InitializeMemoryBlocks(uint8_t* const* blocks, size_t size, uint32_t baseOffset, TransferOptions options,
                                const char* name = nullptr);
    // Why the last initialization refused the file; kNotRefused after one that read it.
    SerializedFileRefusal GetRefusal() const { return m_Refusal; }

    bool IsAvailable(int32_t pathID) const;
    // -1 when the table has no entry for the path ID.
    int GetClassID(int32_t pathID) const;
    // Path IDs of the live entries whose class can be produced, in table order.
    void GetAllFileIDs(dynamic_array<int>& pathIDs) const;
    // True when the entry existed; otherwise a destroyed entry is inserted and false returned.
    bool MarkObjectDestroyed(int32_t pathID);

    size_t GetExternalRefCount() const { return m_ExternalRefs.size(); }
    const FileIdentifier& GetExternalRef(size_t index) const { return m_ExternalRefs[index]; }
    // Appends a copy; returns the new count, the reference's file ID.
    int AddExternalRef(const FileIdentifier& file);

    // Reads the object of the path ID: into the given object, or into a new one produced with the
    // instance ID and creation mode (left null when the entry is missing, destroyed or its class
    // cannot be produced). Awakes nothing.
    void ReadObject(int32_t pathID, int instanceID, ObjectCreationMode mode, bool isPersistent, Object*& object);

    const dynamic_array<ObjectInfo>& GetObjects() const { return m_Objects; }
    TransferOptions GetOptions() const { return m_Options; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    bool IsMemoryBacked() const { return m_IsMemoryBacked; }
    bool IsStream() const { return m_IsStream; }
    void SetIsStream(bool stream) { m_IsStream = stream; }
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImages.GetGroup(); }

private:
    class MetadataCursor;

    bool FinishInitializeRead(TransferOptions options);
    bool ReadHeader();
    // A refusal with a reason of its own sets it; the others leave it empty.
    bool ReadMetadata(uint32_t version, uint64_t dataOffset, const uint8_t* metadata, size_t size, uint64_t limit,
                      EngineString& reason);
    // Refuses a table whose path IDs are not strictly ascending.
    bool ReadObjectTable(MetadataCursor& cursor, bool longPathIDs, uint64_t dataOffset, uint64_t limit, EngineString& reason);
    bool ReadExternalRefs(MetadataCursor& cursor, uint32_t version);
    bool CheckVersionString(const EngineString& versionString) const;
    const ObjectInfo* FindObject(int32_t pathID) const;
    // FindObject that tries the entry after the last one read first: whole files are read in
    // table order.
    const ObjectInfo* FindObjectToRead(int32_t pathID);

    uint32_t m_BaseOffset = 0;
    dynamic_array<ObjectInfo> m_Objects;
    size_t m_NextReadIndex = 0;
    bool m_IsMemoryBacked = false;
    bool m_IsStream = false;
    SerializedFileRefusal m_Refusal = SerializedFileRefusal::kNotRefused;
    TransferOptions m_Options = 0;
    int m_TargetPlatform = -2;
    // A deque never moves its entries as it grows.
    std::deque<FileIdentifier, stl_allocator<FileIdentifier, kMemSerialization>> m_ExternalRefs;
    OwnedPtr<CacheReaderBase, kMemFile> m_Reader;
    ResourceImageFiles m_ResourceImages;
};
