#include "Runtime/Loading/CachedAssetBundleOpen.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/CachedMembersCRC.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kPreloadDataClassID = 150;

// The bundle object of the first member: local ID 2 behind a preload table at 1, else 1.
AssetBundle* FindCachedBundleObject(PersistentManager& manager, const char* firstMember)
{
    const int localID = manager.GetClassIDFromPathAndFileID(firstMember, 1) == kPreloadDataClassID ? 2 : 1;
    if (manager.GetClassIDFromPathAndFileID(firstMember, localID) != ClassID(AssetBundle))
        return nullptr;
    Object* const object = InstanceIDToObjectThreadSafe(manager.GetInstanceIDFromPathAndFileID(firstMember, localID));
    return object != nullptr && object->GetClassID() == ClassID(AssetBundle) ? static_cast<AssetBundle*>(object) : nullptr;
}
}

CachedAssetBundleOpen::CachedAssetBundleOpen(const char* url, int version, uint32_t crc)
    : m_Cache(GetCachingManager().ShareCurrentCache()), m_URL(url != nullptr ? url : ""),
      m_Folder(GetCachingManager().GetBundleFolder(m_URL, version)), m_Version(version), m_CRC(crc)
{
}

void CachedAssetBundleOpen::Perform()
{
    LoadCachedBundle();
    m_Progress.store(1.0f);
}

void CachedAssetBundleOpen::LoadCachedBundle()
{
    if (m_Folder.empty())
    {
        m_Error = "Cannot find cache folder for " + m_URL;
        return;
    }
    BundleMemberNames names;
    if (!ReadBundleFolderInfo(m_Folder, nullptr, &names))
    {
        m_Error = "Could not read __info file.";
        return;
    }
    const int32_t now = CacheTimeNow();
    WriteBundleFolderInfo(m_Folder, names, now);
    m_Cache->MarkFolderUsed(m_Folder, now);
    if (m_CRC != 0 && !MembersMatchCRC(m_Folder, names))
        return;
    if (!RegisterMembers(m_Folder, names))
        return;
    m_Bundle = FindCachedBundleObject(*GetPersistentManager(), names[0].c_str());
    m_Files->version = m_Version;
}

bool CachedAssetBundleOpen::MembersMatchCRC(const EngineString& folder, const BundleMemberNames& names)
{
    const uint32_t crc = ComputeCachedMembersCRC(folder, names);
    if (crc == m_CRC)
        return true;
    DeleteFileOrDirectory(folder);
    m_Error = FormatString("CRC Mismatch. Expected %lx, got %lx. Will not load cached AssetBundle", static_cast<unsigned long>(m_CRC),
                           static_cast<unsigned long>(crc));
    return false;
}

bool CachedAssetBundleOpen::RegisterMembers(const EngineString& folder, const BundleMemberNames& names)
{
    m_Files = TAMSO_NEW_OWNED(CachedAssetBundleFiles, kMemFile)();
    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    for (size_t i = 0; i < names.size(); ++i)
    {
        const EngineString& name = names[i];
        if (manager.IsStreamLoaded(name.c_str()))
        {
            m_Error = "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.";
            m_NameClash = true;
        }
        else
        {
            const EngineString path = AppendPathName(folder, name);
            FileLock lock;
            if (IsPlainCacheFileName(name) && lock.Acquire(path, kFileLockShared) &&
                manager.LoadExternalStream(name.c_str(), path.c_str()))
            {
                m_Files->names.push_back(name);
                m_Files->memberLocks.push_back(std::move(lock));
                continue;
            }
            m_Error = kCannotLoadCachedBundleError;
        }
        // Members registered before a failing one go again, so that a later attempt finds none.
        for (const EngineString& registered : m_Files->names)
            manager.UnloadStream(registered.c_str());
        m_Files.reset();
        manager.Unlock();
        return false;
    }
    manager.Unlock();
    return true;
}

void CachedAssetBundleOpen::IntegrateMainThread()
{
    GetPersistentManager()->IntegrateAllThreadedObjects();
    if (m_Files != nullptr)
    {
        AssetBundle* bundle = m_Bundle;
        if (bundle == nullptr)
        {
            // A bundle without its own object: an empty one, compatible with this runtime.
            bundle = static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
            bundle->Reset();
            bundle->AwakeAfterLoadThreaded();
            bundle->AwakeAfterLoad(kDidLoadThreaded);
        }
        bundle->SetCachedFiles(m_Files.release());
        m_Result.store(bundle->GetInstanceID(), std::memory_order_release);
        m_Bundle = nullptr;
    }
    Complete(1.0f);
}

CachedAssetBundleOpen* CreateCachedAssetBundleOpen(const char* url, int version, uint32_t crc)
{
    CachedAssetBundleOpen* const open = TAMSO_NEW(CachedAssetBundleOpen, kMemAsyncOperation)(url, version, crc);
    GetPreloadManager().AddToQueue(open);
    return open;
}
