/*
 * Turns bytes in memory, or an uncompressed file on disk, into a live bundle object. Both routes
 * collect the member names, accept or refuse them by prefix, register the members with the
 * persistent manager and end in CreateOrFindAssetBundle, which attaches the stream or directory
 * and runs the compatibility check. A memory request decodes through a web stream first: its
 * constructor queues it, Perform waits for the decoder, and IntegrateMainThread makes the bundle.
 * The raw file route parses a big-endian header and directory before it registers anything. Most
 * refusals are logged and end in null; a file that does not open is refused silently.
 */
#include "Runtime/Loading/AssetBundleLoading.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Files/File.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The five integers among the fixed fields take 20 of these bytes, which leaves 23 for the
// signature and two version strings with their terminators. Longer strings make the parse fail.
constexpr size_t kRawHeaderPrefix = 43;
// Member files of an uncompressed bundle are read as external streams with these options.
constexpr TransferOptions kRawMemberOptions = static_cast<TransferOptions>(256);
constexpr AwakeFromLoadMode kAwakeFromLoadOfNewBundle = kInstantiateOrCreateFromCodeAwakeFromLoad;

// Index i here is also index i in the member list or directory the names came from; the
// registerMember callbacks rely on that.
typedef std::vector<EngineString, stl_allocator<EngineString, kMemTempAlloc>> MemberNames;

bool BeginsWithAny(const EngineString& name, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes)
    {
        if (BeginsWith(name.c_str(), prefix))
            return true;
    }
    return false;
}

// The first member must be a bundle's; a stream also accepts a player build as its second.
bool HasBundleMemberNames(const MemberNames& names, bool fromStream)
{
    // Callers go on to use names[0], so an empty list has to be refused here.
    if (names.empty())
        return false;
    if (BeginsWithAny(names[0], {"BuildPlayer-", "CustomAssetBundle", "CAB"}))
        return true;
    // Members "data" and "BuildPlayer-x" pass from a stream and fail from a raw file. Even then
    // the bundle object is looked for in the first member, not in the one that matched.
    return fromStream && names.size() > 1 && BeginsWith(names[1].c_str(), "BuildPlayer-");
}

// The caller holds the manager's lock; without it the answer could be outdated before the members
// are registered.
bool AnyMemberLoaded(PersistentManager& manager, const MemberNames& names)
{
    for (const EngineString& name : names)
    {
        if (manager.IsStreamLoaded(name.c_str()))
            return true;
    }
    return false;
}

// Unloads the first count names. A caller that failed at index i passes i, which leaves the failed
// member itself out.
void UnloadMembers(PersistentManager& manager, const MemberNames& names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        manager.UnloadStream(names[i].c_str());
}

// Checks the members and registers each (registerMember(manager, index)) under one hold of the
// persistent manager's lock. False after the error: a member already loaded refuses them all, and
// one that fails to register unregisters those before it.
template<class Register>
bool RegisterBundleMembers(const MemberNames& names, const char* name, const char* alreadyLoadedEnd, Register&& registerMember)
{
    PersistentManager& manager = *GetPersistentManager();
    // The check for loaded members and the registrations share this hold, so no other thread
    // taking the lock can register one of the names in between. Each way out below has to unlock.
    manager.Lock();
    if (AnyMemberLoaded(manager, names))
    {
        // Unlocked before the message, so that logging does not run under the manager's lock.
        manager.Unlock();
        ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same files are already loaded%s",
                                 name, alreadyLoadedEnd).c_str());
        return false;
    }
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (!registerMember(manager, i))
        {
            // A member refused for damage has said so, naming itself: no version is to blame.
            const bool damaged = manager.GetRefusal(names[i].c_str()) == SerializedFileRefusal::kDamaged;
            // Undone under the same hold, so other users of the lock never see half a bundle. With
            // three members and a failure at index 2, members 0 and 1 are unloaded.
            UnloadMembers(manager, names, i);
            manager.Unlock();
            if (!damaged)
                ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right version or build target.",
                                         name).c_str());
            return false;
        }
    }
    manager.Unlock();
    return true;
}

// Big-endian reading inside one range; every read past its end fails.
class BigEndianReader
{
public:
    // Keeps a pointer to the bytes, not a copy, so the buffer has to outlive the reader.
    BigEndianReader(const uint8_t* begin, size_t size) : m_Begin(begin), m_Size(size) {}

    bool ReadUInt32(uint32_t& value)
    {
        // Written as a subtraction because m_Position never passes m_Size: the difference cannot
        // wrap, while a sum with the position could.
        if (m_Size - m_Position < 4)
            return false;
        const uint8_t* const p = m_Begin + m_Position;
        // Bytes 00 00 01 02 give 258. The casts come before the shifts so that a first byte of
        // 0x80 or more does not shift into the sign bit of an int.
        value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        m_Position += 4;
        return true;
    }

    // Reads up to a zero byte and steps over it. Without a zero in the remaining bytes it fails
    // and leaves the position and the text as they were; an empty string takes one byte.
    bool ReadString(EngineString& text)
    {
        const void* const nul = std::memchr(m_Begin + m_Position, 0, m_Size - m_Position);
        if (nul == nullptr)
            return false;
        const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (m_Begin + m_Position));
        text.assign(reinterpret_cast<const char*>(m_Begin + m_Position), length);
        m_Position += length + 1;
        return true;
    }

    size_t GetPosition() const { return m_Position; }
    // Clamped to the end, which keeps Remaining() from wrapping below zero.
    void Seek(size_t position) { m_Position = position < m_Size ? position : m_Size; }
    size_t Remaining() const { return m_Size - m_Position; }

private:
    const uint8_t* m_Begin;
    size_t m_Size;
    size_t m_Position = 0;
};

// The directory of an uncompressed file: a count, then per member its name, offset (from the end
// of the header) and size. False when anything lies outside the bytes or a member outside the file.
bool ReadRawBundleDirectory(const uint8_t* bytes, size_t size, uint32_t headerSize, int64_t fileSize,
                            AssetBundleDirectory& directory)
{
    BigEndianReader reader(bytes, size);
    uint32_t count = 0;
    // The shortest entry takes 9 bytes: an empty name's terminator and two integers. With 36 bytes
    // left, at most 4 members are believed, so a damaged count cannot make the reserve below ask
    // for a huge block.
    if (!reader.ReadUInt32(count) || count > reader.Remaining() / 9)
        return false;
    directory.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        AssetBundleDirectoryEntry entry;
        uint32_t offset = 0;
        if (!reader.ReadString(entry.name) || !reader.ReadUInt32(offset) || !reader.ReadUInt32(entry.size))
            return false;
        // Added in 64 bits, as two large 32-bit values could wrap round to a small offset that
        // passes the check.
        const uint64_t start = static_cast<uint64_t>(offset) + headerSize;
        // The first test makes the narrowing below lossless, the second keeps the member's last
        // byte inside the file. With a header of 60 bytes, an offset of 100 and a size of 50, the
        // file must hold at least 210 bytes.
        if (start > UINT32_MAX || start + entry.size > static_cast<uint64_t>(fileSize))
            return false;
        // From here on the offset counts from the start of the file, which is how the member is
        // registered.
        entry.offset = static_cast<uint32_t>(start);
        directory.push_back(std::move(entry));
    }
    return true;
}

// What the loader needs from the header: where the directory starts, which is right after the
// header, and how many bytes it takes.
struct RawBundleHeader
{
    uint32_t headerSize = 0;
    uint32_t directoryLength = 0;
};

// A header or member directory that cannot be parsed, with the reason.
void RefuseBundleHeader(const char* path, const char* reason)
{
    ErrorString(FormatString("Failed to parse the asset bundle header of '%s': %s.", path, reason).c_str());
}

// The fixed fields inside the first 43 bytes, then the level table and the two sizes after it,
// where the parse reached. False after the message naming the file on failure.
bool ReadRawBundleHeader(File& file, const char* path, int64_t fileSize, RawBundleHeader& header)
{
    uint8_t prefix[kRawHeaderPrefix];
    if (file.ReadAt(0, prefix, sizeof(prefix)) != sizeof(prefix))
    {
        RefuseBundleHeader(path, "the file is shorter than its fixed fields");
        return false;
    }
    BigEndianReader reader(prefix, sizeof(prefix));
    EngineString signature;
    if (!reader.ReadString(signature))
    {
        RefuseBundleHeader(path, "its signature does not end inside its fixed fields");
        return false;
    }
    // Tested before the other fields, so that a bundle of another format gets a message about its
    // signature and not one about a broken header.
    if (signature != kWebStreamUncompressedSignature)
    {
        ErrorString(FormatString("The asset bundle '%s' was not created with UncompressedAssetBundle flag, expected id '%s', got '%s'",
                                 path, kWebStreamUncompressedSignature, signature.c_str()).c_str());
        return false;
    }
    EngineString playerVersion;
    EngineString engineVersion;
    uint32_t streamVersion = 0;
    uint32_t byteSize = 0;
    uint32_t levelsToDownload = 0;
    uint32_t levelCount = 0;
    // The reads run left to right in the order the fields lie in the file; swapping two of them
    // would shift the meaning of those that follow.
    if (!reader.ReadUInt32(streamVersion) || !reader.ReadString(playerVersion) || !reader.ReadString(engineVersion) ||
        !reader.ReadUInt32(byteSize) || !reader.ReadUInt32(header.headerSize) || !reader.ReadUInt32(levelsToDownload) ||
        !reader.ReadUInt32(levelCount))
    {
        RefuseBundleHeader(path, "its fixed fields end inside their own bytes");
        return false;
    }
    // The header has to cover at least the fields just read. The upper bound also limits the
    // buffer allocated below to the size of the file.
    if (header.headerSize < reader.GetPosition() || header.headerSize > fileSize)
    {
        RefuseBundleHeader(path, "its header size lies outside the file");
        return false;
    }
    // The strings vary in length, so the level table can start before byte 43. Strings taking 21
    // bytes with their terminators put it at 41.
    const size_t tableStart = reader.GetPosition();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // The header is read again from byte 0 and not from the table on, so tableStart is a valid
    // position in this buffer too.
    bytes.resize_uninitialized(header.headerSize);
    if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size())
    {
        RefuseBundleHeader(path, "its header could not be read");
        return false;
    }
    BigEndianReader whole(bytes.data(), bytes.size());
    whole.Seek(tableStart);
    uint32_t completeFileSize = 0;
    // Eight bytes per level and eight for the two sizes after the table: one level needs 16 bytes.
    // The sum is made in 64 bits because a large level count times 8 would overflow 32.
    if (static_cast<uint64_t>(levelCount) * 8 + 8 > whole.Remaining())
    {
        RefuseBundleHeader(path, "its level table runs past its header");
        return false;
    }
    whole.Seek(tableStart + static_cast<size_t>(levelCount) * 8);
    // The check above has made sure of these 8 bytes, so the reads cannot fail and need no
    // message. The first size is read to reach the second.
    return whole.ReadUInt32(completeFileSize) && whole.ReadUInt32(header.directoryLength);
}

MemberNames NamesOf(const AssetBundleDirectory& directory)
{
    MemberNames names;
    for (const AssetBundleDirectoryEntry& entry : directory)
        names.push_back(entry.name);
    return names;
}

// Looks up the class by local ID before resolving an object, so a first member without a bundle at
// ID 1 or 2 gives null and nothing is resolved.
AssetBundle* FindBundleObject(PersistentManager& manager, const char* firstMember)
{
    int localID = 0;
    if (manager.GetClassIDFromPathAndFileID(firstMember, 1) == ClassID(AssetBundle))
        localID = 1;
    else if (manager.GetClassIDFromPathAndFileID(firstMember, 2) == ClassID(AssetBundle))
        localID = 2;
    if (localID == 0)
        return nullptr;
    // The pointer is resolved as a plain Object and may be null, so the class is tested on the
    // object itself before the cast.
    Object* const object = PPtr<Object>(manager.GetInstanceIDFromPathAndFileID(firstMember, localID));
    return object != nullptr && object->GetClassID() == ClassID(AssetBundle) ? static_cast<AssetBundle*>(object) : nullptr;
}

// The script's name with its namespace, as the warning names it.
EngineString QualifiedName(const AssetBundleScriptInfo& script)
{
    // Namespace "Game" and class "Player" give "Game.Player"; without a namespace it is just
    // "Player".
    return script.nameSpace.empty() ? script.className : script.nameSpace + "." + script.className;
}

// Decodes a copy of the bytes on a web stream's decoder thread; the loading thread waits for it
// and the main thread makes the bundle.
class DecodingAssetBundleCreateRequest : public AssetBundleCreateRequest
{
public:
    // The header is parsed here just to refuse bad bytes at once. The stream then gets the bytes
    // whole, header included.
    DecodingAssetBundleCreateRequest(const uint8_t* bytes, size_t size)
    {
        WebStreamHeader header;
        const WebStreamHeaderResult parsed = ParseWebStreamHeader(header, bytes, bytes + size);
        if (parsed != kWebStreamHeaderParsed)
        {
            ErrorString(parsed == kWebStreamHeaderNeedsMoreData ? "Asset bundle is incomplete" : "Error parsing asset bundle");
            // m_Stream stays null on this path, which the destructor and GetProgress both allow
            // for. The request is done before the caller receives it.
            FinishWithoutBundle();
            return;
        }
        m_Stream = WebStream::Create(nullptr, 0, 0);
        // The decoder takes the loading thread's priority, as that thread will be waiting for it
        // in Perform.
        m_Stream->GetDecoderThread().SetPriority(GetPreloadManager().GetThreadPriority());
        m_Stream->AppendData(bytes, size, true);
        // Queued last: from here on the loading thread may call Perform, which needs the stream
        // set up and its data handed over.
        GetPreloadManager().AddToQueue(this);
    }

    ~DecodingAssetBundleCreateRequest() override
    {
        if (m_Stream != nullptr)
            m_Stream->Release();
    }

    // Updates the stream before reading its progress and stores the value in m_Progress as well. A
    // request whose header was refused has no stream and reports 1.
    float GetProgress() override
    {
        if (m_Stream == nullptr)
            return 1.0f;
        UpdateWebStream(*m_Stream);
        m_Progress.store(m_Stream->GetProgress());
        return m_Progress.load();
    }

    // Blocks the loading thread until the decoder is finished, so that IntegrateMainThread finds
    // the stream's members complete.
    void Perform() override
    {
        if (m_Stream != nullptr)
            m_Stream->WaitUntilDecoded();
    }

    void IntegrateMainThread() override
    {
        // The compatibility flag is read at this point, so a caller can still switch the checks
        // off while the bytes are being decoded.
        AssetBundle* const bundle = CreateAssetBundleFromWebStream(m_Stream, "<unknown>", GetCompatibilityChecks());
        // Stored before Complete, so that whoever sees the request done also finds the bundle's
        // ID. A failed bundle leaves 0.
        m_Result.store(bundle != nullptr ? bundle->GetInstanceID() : 0);
        Complete(1.0f);
    }

    bool HasIntegrateMainThread() override { return true; }

private:
    // The reference from Create, given back in the destructor; null when the header was refused.
    WebStream* m_Stream = nullptr;
};

AssetBundleLoader s_Loader;
}

AssetBundle* CreateAssetBundleFromWebStream(WebStream* stream, const char* name, bool compatibilityChecks)
{
    // A null stream, or one without a file stream, gives null with no message.
    FileStream* const files = stream != nullptr ? stream->GetFileStream() : nullptr;
    if (files == nullptr)
        return nullptr;
    struct Member
    {
        EngineString name;
        const FileStreamBlocks* blocks;
        uint32_t start;
        uint32_t end;
    };
    std::vector<Member, stl_allocator<Member, kMemTempAlloc>> members;
    MemberNames names;
    {
        // The entries are copied under the mutex so that the checks and registrations below can
        // run without holding it. The block pointers are copied too, not the blocks.
        Mutex::AutoLock lock(files->GetMutex());
        for (const FileStreamEntry& entry : files->GetEntries())
        {
            members.push_back({entry.name, entry.blocks, entry.start, entry.end});
            names.push_back(entry.name);
        }
    }
    if (!members.empty())
    {
        // CreateOrFindAssetBundle leaves the bundle's ID on the stream. Without this lookup a
        // second call would find the stream's own members loaded and be refused. If that bundle is
        // gone, the members are registered again.
        Object* const made = PPtr<Object>(stream->GetAssetBundle());
        if (made != nullptr && made->GetClassID() == ClassID(AssetBundle))
            return static_cast<AssetBundle*>(made);
    }
    if (!HasBundleMemberNames(names, true))
    {
        ErrorString(FormatString("The tamso3d file '%s' is not a valid asset bundle.", name).c_str());
        return nullptr;
    }
    const auto registerMember = [&members](PersistentManager& manager, size_t index) {
        const Member& member = members[index];
        // The null test guards the call after it. A member whose blocks are missing or not
        // reserved counts as failed, which undoes the whole registration.
        return member.blocks != nullptr && member.blocks->IsReserved() &&
               manager.LoadExternalStreamFromMemory(member.name.c_str(), member.blocks->GetBlocks(), member.start, member.end);
    };
    if (!RegisterBundleMembers(names, name, "", registerMember))
        return nullptr;
    // The names were checked above, so there is a first member. The bundle gets the stream and no
    // directory.
    return CreateOrFindAssetBundle(name, names[0].c_str(), nullptr, stream, compatibilityChecks);
}

AssetBundle* LoadAssetBundleFromFile(const char* path)
{
    File file;
    if (!file.Open(path, kReadPermission, kSilentReturnOnOpenFail))
        return nullptr;
    const int64_t fileSize = file.GetSize();
    RawBundleHeader header;
    if (!ReadRawBundleHeader(file, path, fileSize, header))
        return nullptr;
    // Widened before adding, so two large 32-bit sizes cannot wrap. It also limits the directory
    // buffer to what the file can hold.
    if (static_cast<int64_t>(header.headerSize) + header.directoryLength > fileSize)
    {
        RefuseBundleHeader(path, "its member directory runs past the end of the file");
        return nullptr;
    }
    dynamic_array<uint8_t> directoryBytes(kMemTempAlloc);
    directoryBytes.resize_uninitialized(header.directoryLength);
    const bool read = file.ReadAt(header.headerSize, directoryBytes.data(), directoryBytes.size()) == directoryBytes.size();
    // Registration goes by path and offset, not through this handle, so the file can be closed on
    // success and failure alike.
    file.Close();
    // Owned here until the last line; each refusal before that frees it on return.
    OwnedPtr<AssetBundleDirectory, kMemFile> directory = TAMSO_NEW_OWNED(AssetBundleDirectory, kMemFile)();
    if (!read || !ReadRawBundleDirectory(directoryBytes.data(), directoryBytes.size(), header.headerSize, fileSize, *directory))
    {
        RefuseBundleHeader(path, "its member directory lists a member outside the file");
        return nullptr;
    }
    const MemberNames names = NamesOf(*directory);
    if (!HasBundleMemberNames(names, false))
    {
        ErrorString(FormatString("The tamso3d file '%s' is not a valid asset bundle.", path).c_str());
        return nullptr;
    }
    const auto registerMember = [&directory, path](PersistentManager& manager, size_t index) {
        const AssetBundleDirectoryEntry& entry = (*directory)[index];
        return manager.LoadExternalStream(entry.name.c_str(), path, kRawMemberOptions, entry.offset);
    };
    if (!RegisterBundleMembers(names, path, ".", registerMember))
        return nullptr;
    // release() passes ownership on to the bundle. Files are checked for compatibility without
    // exception; a memory request can turn that off.
    return CreateOrFindAssetBundle(path, names[0].c_str(), directory.release(), nullptr, true);
}

AssetBundle* CreateOrFindAssetBundle(const char* name, const char* firstMember, AssetBundleDirectory* directory,
                                     WebStream* stream, bool compatibilityChecks)
{
    AssetBundle* bundle = FindBundleObject(*GetPersistentManager(), firstMember);
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
        bundle->Reset();
        bundle->AwakeAfterLoad(kAwakeFromLoadOfNewBundle);
        // Set after Reset and the awake call, so the zero stands whatever those two leave there.
        // With checks on, such a bundle is therefore refused and unloaded; with checks off it is
        // returned empty.
        bundle->m_RuntimeCompatibility = 0;
    }
    // A bundle that was found may still own an earlier directory, which the setter below would
    // leave without an owner. It is freed with the label it was allocated under.
    if (AssetBundleDirectory* const previous = bundle->GetMemberDirectory())
        TAMSO_DELETE(previous, kMemFile);
    bundle->SetMemberDirectory(directory);
    if (stream != nullptr)
    {
        bundle->SetSourceStream(stream);
        // The link back that lets CreateAssetBundleFromWebStream return this bundle when asked
        // again for the same stream.
        stream->SetAssetBundle(bundle->GetInstanceID());
    }
    if (compatibilityChecks)
    {
        EngineString message;
        if (!CheckAssetBundleCompatibility(*bundle, name, message))
        {
            ErrorString(message.c_str());
            // By now the bundle holds the directory and the stream. The pointer must not be used
            // after this call, which is why the message is logged first.
            UnloadAssetBundle(*bundle, true);
            return nullptr;
        }
    }
    return bundle;
}

// Runs in three stages and stops at the first that fails. Within the script and class stages the
// loop goes on after a mismatch, so one attempt logs them all.
bool CheckAssetBundleCompatibility(const AssetBundle& bundle, const char* name, EngineString& message)
{
    message.clear();
    bool scriptsMatch = true;
    for (const AssetBundleScriptInfo& info : bundle.m_ScriptCompatibility)
    {
        const MonoScript* const script =
            FindScriptByClassNamespaceAssembly(info.className.c_str(), info.nameSpace.c_str(), info.assemblyName.c_str());
        // A script that is not found here is no mismatch; one that exists with a different hash
        // is.
        if (script == nullptr || script->GetPropertiesHash() == info.hash)
            continue;
        WarningString(FormatString("AssetBundle loading failed because the %s script serialization hash does not match. Supported: %08x, loading: %08x\n",
                                   QualifiedName(info).c_str(), script->GetPropertiesHash(), info.hash).c_str());
        scriptsMatch = false;
    }
    if (!scriptsMatch)
    {
        message = FormatString("The asset bundle '%s' could not be loaded because it references scripts that are not compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                               name);
        return false;
    }
    const BuildSettings* const settings = GetBuildSettingsPtr();
    bool classesMatch = true;
    for (const auto& [classID, hash] : bundle.m_ClassCompatibility)
    {
        // Zero stands for no known hash, either for this class or because there are no build
        // settings, and such a class is let through.
        const uint32_t supported = settings != nullptr ? settings->GetRuntimeClassHash(classID) : 0;
        if (supported == 0 || supported == hash)
            continue;
        WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not match. Supported: %08x, loading: %08x\n",
                                   Object::ClassIDToString(classID).c_str(), supported, hash).c_str());
        classesMatch = false;
    }
    if (!classesMatch)
    {
        message = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of incompatible version. Rebuild the AssetBundle to fix this error.",
                               name);
        return false;
    }
    // Any value but zero passes. Bundles made empty by CreateOrFindAssetBundle carry zero and end
    // in the message below.
    if (bundle.m_RuntimeCompatibility != 0)
        return true;
    message = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer version of the Tamso runtime. Rebuild the AssetBundle to fix this error.",
                           name);
    return false;
}

AssetBundleCreateRequest* AssetBundleLoader::CreateFromMemory(const uint8_t* bytes, size_t size)
{
    // Bytes with a bad header still give a request, not null: it is already done and has no
    // bundle.
    return TAMSO_NEW(DecodingAssetBundleCreateRequest, kMemAsyncOperation)(bytes, size);
}

AssetBundle* AssetBundleLoader::CreateFromFile(const char* path)
{
    return LoadAssetBundleFromFile(path);
}

bool AssetBundleLoader::Contains(AssetBundle& bundle, std::string_view name)
{
    // A name maps to a range of entries; equal ends mean that nothing matches.
    const AssetBundle::Range range = bundle.GetPathRange(name);
    return range.first != range.second;
}

Object* AssetBundleLoader::Load(AssetBundle& bundle, std::string_view name, ScriptingClassPtr klass)
{
    return bundle.LoadObject(name, klass);
}

void AssetBundleLoader::LoadAll(AssetBundle& bundle, ScriptingClassPtr klass, dynamic_array<Object*>& found)
{
    bundle.LoadAllObjects(klass, found);
}

Object* AssetBundleLoader::GetMainAsset(AssetBundle& bundle)
{
    return bundle.GetMainAsset();
}

AsyncOperation* AssetBundleLoader::LoadAsync(AssetBundle& bundle, std::string_view name)
{
    return bundle.LoadAsync(name);
}

void AssetBundleLoader::Unload(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    // The same unload that drops a bundle refused by the compatibility check, there with true for
    // its objects.
    UnloadAssetBundle(bundle, unloadAllLoadedObjects);
}

void InstallAssetBundleLoader()
{
    // The seam gets a pointer to a static object, so there is nothing to free and calling this
    // again changes nothing.
    Seams::Set<AssetBundleAccess>(&s_Loader);
}
