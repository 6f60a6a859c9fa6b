#include "Runtime/Serialize/Files/SerializedFile.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/Files/SerializedFileLog.h"
#include "Runtime/Serialize/Streams/FileCacherRead.h"
#include "Runtime/Serialize/Streams/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr HideFlags kAllHideFlags = kHideFlagHideAndDontSave | kHideFlagHideInInspector;

bool PathIDLess(const ObjectInfo& info, int32_t pathID)
{
    return info.pathID < pathID;
}
}

SerializedFile::SerializedFile() : m_Objects(kMemSerialization)
{
}

SerializedFile::~SerializedFile() = default;

bool SerializedFile::InitializeRead(const char* path, ResourceImageFiles&& resourceImages, size_t cacheBlockSize,
                                    size_t cacheBlockCount, TransferOptions options, uint32_t baseOffset)
{
    m_BaseOffset = baseOffset;
    m_Reader = TAMSO_NEW_OWNED(FileCacherRead, kMemFile)(path, cacheBlockSize, cacheBlockCount);
    m_ResourceImages = std::move(resourceImages);
    return FinishInitializeRead(options);
}

bool SerializedFile::InitializeMemoryBlocks(uint8_t* const* blocks, size_t size, uint32_t baseOffset, TransferOptions options,
                                            const char* name)
{
    m_IsMemoryBacked = true;
    m_BaseOffset = baseOffset;
    m_Reader = TAMSO_NEW_OWNED(MemoryCacherReadBlocks, kMemFile)(blocks, size, kMemorySerializedFileBlockSize, name);
    return FinishInitializeRead(options);
}

const ObjectInfo* SerializedFile::FindObject(int32_t pathID) const
{
    const ObjectInfo* found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, &PathIDLess);
    return found != m_Objects.end() && found->pathID == pathID ? found : nullptr;
}

const ObjectInfo* SerializedFile::FindObjectToRead(int32_t pathID)
{
    const ObjectInfo* found = m_NextReadIndex < m_Objects.size() && m_Objects[m_NextReadIndex].pathID == pathID
        ? &m_Objects[m_NextReadIndex] : FindObject(pathID);
    if (found != nullptr)
        m_NextReadIndex = static_cast<size_t>(found - m_Objects.begin()) + 1;
    return found;
}

bool SerializedFile::IsAvailable(int32_t pathID) const
{
    const ObjectInfo* info = FindObject(pathID);
    return info != nullptr && info->isDestroyed == 0;
}

int SerializedFile::GetClassID(int32_t pathID) const
{
    const ObjectInfo* info = FindObject(pathID);
    return info != nullptr ? info->classID : -1;
}

void SerializedFile::GetAllFileIDs(dynamic_array<int>& pathIDs) const
{
    pathIDs.reserve(m_Objects.size());
    for (const ObjectInfo& info : m_Objects)
    {
        if (info.isDestroyed != 0)
            continue;
        const ClassRecord* record = Object::FindClassRecord(info.classID);
        if (record != nullptr && record->factory != nullptr)
            pathIDs.push_back(info.pathID);
    }
}

bool SerializedFile::MarkObjectDestroyed(int32_t pathID)
{
    ObjectInfo* found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, &PathIDLess);
    if (found != m_Objects.end() && found->pathID == pathID)
    {
        found->isDestroyed = 1;
        return true;
    }
    m_Objects.insert(found, ObjectInfo{pathID, 0, 0, 0, 0, 1});
    return false;
}

int SerializedFile::AddExternalRef(const FileIdentifier& file)
{
    FileIdentifier& added = m_ExternalRefs.emplace_back();
    added.pathName.assign(file.pathName.data(), file.pathName.size());
    added.type = file.type;
    std::copy(std::begin(file.guid), std::end(file.guid), added.guid);
    return static_cast<int>(m_ExternalRefs.size());
}

void SerializedFile::ReadObject(int32_t pathID, int instanceID, ObjectCreationMode mode, bool isPersistent, Object*& object)
{
    const ObjectInfo* found = FindObjectToRead(pathID);
    if (found == nullptr || found->isDestroyed != 0)
        return;
    // Reading may load further objects, which may change the table.
    const ObjectInfo info = *found;
    if (object == nullptr)
    {
        object = Object::Produce(info.classID, instanceID, kMemBaseObject, mode);
        if (object == nullptr)
        {
            LogSerializedFileError(FormatString("Could not produce class with ID %d", info.classID));
            return;
        }
    }
    object->SetIsPersistent(isPersistent);

    TransferOptions options = m_Options | kTransferSerializedFile;
    if (mode == kCreateObjectFromNonMainThread)
        options |= kTransferThreadedLoad;
    CachedReader reader;
    StreamedBinaryRead transfer(reader, options);
    const size_t start = static_cast<size_t>(m_BaseOffset) + info.byteStart;
    transfer.InitRead(*m_Reader, start, info.byteSize);
    reader.SetResourceImageGroup(m_ResourceImages.GetGroup());
    object->TransferRead(transfer);
    const size_t bytesRead = transfer.End() - start;
    if (bytesRead != info.byteSize)
    {
        if (info.classID == ClassID(MonoBehaviour))
            LogSerializedFileError(FormatString(
                "A script behaviour has a different serialization layout when loading. (Read %d bytes but expected %d bytes)\n"
                "Did you #ifdef TAMSO_EDITOR a section of your serialized properties in any of your scripts?",
                static_cast<int>(bytesRead), static_cast<int>(info.byteSize)));
        else
            LogSerializedFileError(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                                                Object::ClassIDToString(info.classID).c_str(), static_cast<int>(bytesRead),
                                                static_cast<int>(info.byteSize)));
        LogSerializedFileError(FormatString("The object of path ID %d in '%s' does not have its class's layout; it is kept as read.",
                                            pathID, m_Reader->GetPathName()));
    }
    if (m_Options & kTransferBuiltinResourcesFile)
        object->SetHideFlags(kAllHideFlags);
}
