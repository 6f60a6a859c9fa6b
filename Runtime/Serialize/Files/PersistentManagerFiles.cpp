/*
 * Turns file names into open serialized files and closes them again. A file index leads to a name,
 * the name goes through the remap table to an absolute path, and GetSerializedFile opens that path
 * the first time the slot is asked for. Streams take another way in: the caller gives both the
 * name and the source, and the name is also noted in a set with a mutex of its own. Each opening
 * attempt that fails to initialize leaves its refusal beside the slot, where later calls find it.
 * Unloading goes through one loop that spares streams and memory-backed files, except in
 * UnloadStream, which closes by name.
 */
#include <algorithm>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/Files/ApplicationFolderPaths.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/ResourceImageFiles.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr const char* kBuiltinResourcesFiles[] = {"library/tamso default resources", "library/tamso_web_old",
                                                  "library/tamso editor resources"};

// Ordering for the binary searches in m_PathRemaps. It ignores case, so "Library/X" and
// "library/x" share one entry, and each search must use this same ordering.
bool RemapNameLess(const std::pair<EngineString, EngineString>& remap, const char* name)
{
    return StrICmp(remap.first.c_str(), name) < 0;
}

TransferOptions BuiltinResourcesOption(const char* name)
{
    return IsBuiltinResourcesFile(name) ? kTransferBuiltinResourcesFile : kNoTransferOptions;
}
}

bool IsBuiltinResourcesFile(const char* name)
{
    return std::any_of(std::begin(kBuiltinResourcesFiles), std::end(kBuiltinResourcesFiles),
                       [name](const char* builtin) { return StrICmp(name, builtin) == 0; });
}

// Keeps m_PathRemaps sorted by name; an empty file path removes the entry of the name.
void PersistentManager::SetPathRemap(const char* name, const char* filePath)
{
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), name, &RemapNameLess);
    // lower_bound yields the first entry that is not less than the name, which may be the end or a
    // different name, so equality needs its own test.
    const bool present = found != m_PathRemaps.end() && StrICmp(found->first.c_str(), name) == 0;
    if (filePath[0] == '\0')
    {
        if (present)
            m_PathRemaps.erase(found);
        return;
    }
    // Inserting at the position found preserves the sorted order that RemapToAbsolutePath and
    // IsExternalReferenceAllowed search by.
    if (!present)
        m_PathRemaps.insert(found, PathRemap(name, filePath));
}

// A remapped name returns its target exactly as it was set; other names are made absolute by
// MakeAbsolutePath.
EngineString PersistentManager::RemapToAbsolutePath(const char* name) const
{
    const auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), name, &RemapNameLess);
    if (found != m_PathRemaps.end() && StrICmp(found->first.c_str(), name) == 0)
        return found->second;
    return MakeAbsolutePath(name);
}

// A remap counts as permission wherever its target lies, so the folder test applies only to names
// without one. Each refused call logs an error.
bool PersistentManager::IsExternalReferenceAllowed(const FileIdentifier& file) const
{
    const char* name = file.pathName.c_str();
    const auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), name, &RemapNameLess);
    if (found != m_PathRemaps.end() && StrICmp(found->first.c_str(), name) == 0)
        return true;
    if (IsPathInsideApplicationFolders(file.pathName))
        return true;
    ErrorString(FormatString("The external reference '%s' lies outside the application folders and is ignored.", name).c_str());
    return false;
}

// Null has several causes here: an index out of range, an index without a name, no file at the
// path, or data that was refused and has not changed since. Only an attempt that really opens the
// file can record a new refusal.
SerializedFile* PersistentManager::GetSerializedFile(int serializedFileIndex)
{
    if (serializedFileIndex < 0 || serializedFileIndex >= static_cast<int>(m_Files.size()))
        return nullptr;
    if (m_Files[serializedFileIndex] != nullptr)
        return m_Files[serializedFileIndex];
    const EngineString name = PathIndexToPathNameInternal(serializedFileIndex);
    if (name.empty())
        return nullptr;
    const EngineString path = RemapToAbsolutePath(name.c_str());
    if (!FileExists(path))
        return nullptr;
    // Damaged data is refused once: asking again would log the same refusal every time.
    const FileStamp stamp = GetFileStamp(path);
    // Both conditions must hold to skip the attempt: a file refused at one length and time of
    // writing has another stamp once it is rewritten, and is then read again.
    const Refused& refused = m_Refusals[serializedFileIndex];
    if (refused.refusal != SerializedFileRefusal::kNotRefused && refused.stamp == stamp)
        return nullptr;

    SerializedFile* file = TAMSO_NEW(SerializedFile, kMemSerialization)();
    // The slot takes the file before it is initialized, so the failure path can undo everything
    // with CloseSerializedFile on the index.
    m_Files[serializedFileIndex] = file;
    ResourceImageFiles images;
    images.LoadCompanions(path.c_str());
    // The built-in test gets the name, not the path: "library/tamso default resources" remapped to
    // some other file still receives its option.
    if (!file->InitializeRead(path.c_str(), std::move(images), kSerializedFileCacheBlockSize, m_CacheBlockCount,
                              BuiltinResourcesOption(name.c_str()), 0))
    {
        // The refusal has to be read from the file before the slot is closed.
        m_Refusals[serializedFileIndex] = {file->GetRefusal(), stamp};
        CloseSerializedFile(serializedFileIndex);
        return nullptr;
    }
    PostLoadFile(serializedFileIndex);
    return m_Files[serializedFileIndex];
}

// Replaces whatever the slot holds with the file at filePath, which is used as given, without
// remapping or companion images. The caller holds the manager mutex and follows success with
// FinishStreamLoad.
bool PersistentManager::OpenExternalStream(int serializedFileIndex, const char* filePath, TransferOptions options,
                                           uint32_t baseOffset)
{
    // Tested before the slot is closed, so a missing file leaves the one already open in place.
    if (!FileExists(filePath))
        return false;
    CloseSerializedFile(serializedFileIndex);
    SerializedFile* file = TAMSO_NEW(SerializedFile, kMemSerialization)();
    m_Files[serializedFileIndex] = file;
    const bool read =
        file->InitializeRead(filePath, ResourceImageFiles(), kSerializedFileCacheBlockSize, m_CacheBlockCount, options, baseOffset);
    // Written on success as well, so the result of an earlier attempt does not linger in the slot.
    m_Refusals[serializedFileIndex] = {file->GetRefusal(), GetFileStamp(filePath)};
    if (!read)
    {
        CloseSerializedFile(serializedFileIndex);
        return false;
    }
    // This mark is what makes UnloadFilesWhere pass the file over.
    file->SetIsStream(true);
    return true;
}

// Runs with the manager mutex held and takes the streams mutex inside it, which is the required
// lock order.
void PersistentManager::FinishStreamLoad(int serializedFileIndex, const char* name)
{
    PostLoadFile(serializedFileIndex);
    Mutex::AutoLock streams(m_StreamsMutex);
    m_LoadedStreams.insert(EngineString(name));
}

bool PersistentManager::LoadExternalStream(const char* name, const char* filePath)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathNameInternal(name, true);
    if (index == -1)
        return false;
    if (m_Files[index] != nullptr)
        ErrorString("Tryng to load a stream which is already loaded.");
    if (!OpenExternalStream(index, filePath, kSerializedFileOpenedOption, 0))
        return false;
    FinishStreamLoad(index, name);
    return true;
}

// Unlike the overload without options, this one fails when the name already has an open file, and
// leaves that file alone.
bool PersistentManager::LoadExternalStream(const char* name, const char* filePath, TransferOptions options, uint32_t baseOffset)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathNameInternal(name, true);
    if (index == -1 || m_Files[index] != nullptr)
        return false;
    if (!OpenExternalStream(index, filePath, options, baseOffset))
        return false;
    FinishStreamLoad(index, name);
    return true;
}

bool PersistentManager::LoadExternalStreamFromMemory(const char* name, uint8_t* const* blocks, uint32_t baseOffset, size_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathNameInternal(name, true);
    if (index == -1)
        return false;
    CloseSerializedFile(index);
    SerializedFile* file = TAMSO_NEW(SerializedFile, kMemSerialization)();
    m_Files[index] = file;
    const bool read = file->InitializeMemoryBlocks(blocks, size, baseOffset, kSerializedFileOpenedOption | BuiltinResourcesOption(name), name);
    // Blocks in memory have no version on disk, hence the default stamp.
    m_Refusals[index] = {file->GetRefusal(), FileStamp()};
    if (!read)
    {
        CloseSerializedFile(index);
        return false;
    }
    FinishStreamLoad(index, name);
    return true;
}

bool PersistentManager::IsFileLoaded(const char* name)
{
    Mutex::AutoLock lock(m_Mutex);
    // Passing false keeps a mere question from creating an index for an unknown name; the slot is
    // inspected but not opened.
    const int index = InsertPathNameInternal(name, false);
    return index != -1 && m_Files[index] != nullptr;
}

SerializedFileRefusal PersistentManager::GetRefusal(const char* name)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathNameInternal(name, false);
    return index != -1 ? m_Refusals[index].refusal : SerializedFileRefusal::kNotRefused;
}

// Takes only the streams mutex, so the answer does not wait for the loading thread, which holds
// the manager mutex for a whole load.
bool PersistentManager::IsStreamLoaded(const char* name)
{
    Mutex::AutoLock streams(m_StreamsMutex);
    return m_LoadedStreams.find(std::string_view(name)) != m_LoadedStreams.end();
}

void PersistentManager::UnloadStream(const char* name)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathNameInternal(name, false);
    if (index == -1 || m_Files[index] == nullptr)
        return;
    CloseFileAndForgetReferences(index);
    Mutex::AutoLock streams(m_StreamsMutex);
    // The name can be absent: a file opened on demand by GetSerializedFile is closed here too, but
    // was not entered in the set by that route.
    const auto found = m_LoadedStreams.find(std::string_view(name));
    if (found != m_LoadedStreams.end())
        m_LoadedStreams.erase(found);
}

void PersistentManager::UnloadNonStreamFiles()
{
    UnloadFilesWhere([](int) { return true; });
}

void PersistentManager::UnloadUnusedSerializedFiles()
{
    // A file is unused when the remapper finds no loaded object at its index; one loaded object is
    // enough to keep it open.
    UnloadFilesWhere([this](int index) {
        InstanceIDSet loaded;
        m_Remapper.GetAllLoadedObjectsAtFileIndex(index, loaded);
        return loaded.empty();
    });
}

// Memory-backed files and streams cannot be opened again from their path, so they stay.
template<class Predicate>
void PersistentManager::UnloadFilesWhere(Predicate unload)
{
    Mutex::AutoLock lock(m_Mutex);
    int unloaded = 0;
    int kept = 0;
    for (int index = 0; index < static_cast<int>(m_Files.size()); ++index)
    {
        const SerializedFile* file = m_Files[index];
        if (file == nullptr)
            continue;
        // The predicate comes last, so the remapper is not searched for files that stay anyway.
        // With a stream, a memory-backed file, one file in use and two idle ones,
        // UnloadUnusedSerializedFiles counts 2 unloaded and 3 kept; empty slots count as neither.
        if (file->IsMemoryBacked() || file->IsStream() || !unload(index))
        {
            ++kept;
            continue;
        }
        CloseFileAndForgetReferences(index);
        ++unloaded;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                 unloaded, kept, 0);
}
