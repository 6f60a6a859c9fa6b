#include "Runtime/Loading/CachingManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/NoBackupAttribute.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr char kSharedCacheName[] = "Shared";
// Not an owning static: a manager never destroyed stays to the end of the process, as its
// bundle caches hold memory that is torn down before static destructors run.
CachingManager* s_Manager = nullptr;
}

CachingManager::CachingManager() = default;

CachingManager::~CachingManager()
{
    if (m_CurrentCache == nullptr)
        return;
    if (GetCurrentBundleCache() == m_CurrentCache)
        SetCurrentBundleCache(nullptr);
    // A bundle still holding the cache keeps it, but its folder scan is joined here, with the
    // manager that started it.
    m_CurrentCache->StopScan();
}

void CachingManager::EnsureStarted()
{
    if (m_Started)
        return;
    m_Started = true;
    DestroyCacheIndex();
    SetCurrentCache(kSharedCacheName, INT64_MAX, false);
    DeleteStaleTempCaches();
}

BundleCache& CachingManager::GetCurrentCache()
{
    EnsureStarted();
    return *m_CurrentCache;
}

SharedBundleCache CachingManager::ShareCurrentCache()
{
    EnsureStarted();
    return m_CurrentCache;
}

void CachingManager::SetCurrentCache(std::string_view name, int64_t maximumBytes, bool includeURL)
{
    SetCurrentBundleCache(nullptr);
    // A writer still holding the old cache keeps it; its scan ends now all the same.
    if (m_CurrentCache != nullptr)
        m_CurrentCache->StopScan();
    m_CurrentCache = MakeSharedBundleCache();
    BundleCache& cache = *m_CurrentCache;
    cache.Initialize(name, false);
    // Renews an existing folder's record; without the folder it writes nothing.
    cache.WriteInfo(true);
    cache.SetMaximumBytes(maximumBytes);
    cache.SetIncludeURL(includeURL);
    cache.Initialize(name, true);
    SetCurrentBundleCache(m_CurrentCache);
}

EngineString CachingManager::GetBundleFolder(std::string_view url, int version)
{
    BundleCache& cache = GetCurrentCache();
    return GetCachePath(AppendPathName(cache.GetName(), cache.GetFolderName(url, version)), false);
}

bool CachingManager::CleanCache()
{
    return GetCurrentCache().Clean();
}

bool CachingManager::CleanNamedCache(std::string_view name)
{
    // A script's name reaches a recursive delete: only a plain folder name right below the root.
    if (!IsPlainCacheFileName(name))
        return false;
    EnsureStarted();
    return DeleteCacheFolder(name);
}

bool CachingManager::IsVersionCached(std::string_view url, int version)
{
    const EngineString folder = GetBundleFolder(url, version);
    BundleMemberNames names;
    return !folder.empty() && ReadBundleFolderInfo(folder, nullptr, &names);
}

bool CachingManager::MarkAsUsed(std::string_view url, int version)
{
    const EngineString folder = GetBundleFolder(url, version);
    BundleMemberNames names;
    if (folder.empty() || !ReadBundleFolderInfo(folder, nullptr, &names))
        return false;
    const int32_t now = CacheTimeNow();
    WriteBundleFolderInfo(folder, names, now);
    GetCurrentCache().MarkFolderUsed(folder, now);
    return true;
}

std::vector<CacheIndexEntry> CachingManager::GetIndex()
{
    EnsureStarted();
    std::vector<CacheIndexEntry> entries;
    for (const BundleCache* cache : GetCacheIndex())
    {
        CacheIndexEntry& entry = entries.emplace_back();
        entry.name = cache->GetName();
        entry.bytesUsed = IndexBytesUsed(cache->GetBytesUsed());
        entry.expires = cache->GetExpirationTime();
    }
    return entries;
}

int64_t CachingManager::GetSpaceFree()
{
    return GetCurrentCache().GetMaximumBytes() - GetCurrentCache().GetBytesUsed();
}

int64_t CachingManager::GetSpaceUsed()
{
    return GetCurrentCache().GetBytesUsed();
}

int64_t CachingManager::GetMaximumDiskSpace()
{
    return GetCurrentCache().GetMaximumBytes();
}

void CachingManager::SetMaximumDiskSpace(int64_t bytes)
{
    GetCurrentCache().SetMaximumBytes(bytes);
}

int CachingManager::GetExpirationDelay()
{
    return GetCurrentCache().GetExpirationDelay();
}

void CachingManager::SetExpirationDelay(int seconds)
{
    GetCurrentCache().SetExpirationDelay(seconds);
}

bool CachingManager::IsReady()
{
    return GetCurrentCache().IsReady();
}

void CachingManager::SetNoBackupFlag(std::string_view url, int version)
{
    SetNoBackup(url, version, true);
}

void CachingManager::ResetNoBackupFlag(std::string_view url, int version)
{
    SetNoBackup(url, version, false);
}

void CachingManager::SetNoBackup(std::string_view url, int version, bool set)
{
    const EngineString folder = GetBundleFolder(url, version);
    BundleMemberNames names;
    if (folder.empty() || !ReadBundleFolderInfo(folder, nullptr, &names))
        return;
    for (const EngineString& name : names)
    {
        if (!IsPlainCacheFileName(name))
            continue;
        const EngineString path = AppendPathName(folder, name);
        if (set)
            SetNoBackupAttribute(path.c_str());
        else
            RemoveNoBackupAttribute(path.c_str());
    }
}

CachingManager& GetCachingManager()
{
    if (s_Manager == nullptr)
        s_Manager = TAMSO_NEW(CachingManager, kMemFile)();
    return *s_Manager;
}

void DestroyCachingManager()
{
    if (s_Manager == nullptr)
        return;
    if (&GetCachingAccess() == s_Manager)
        Seams::Set<CachingAccess>(nullptr);
    TAMSO_DELETE(s_Manager, kMemFile);
    s_Manager = nullptr;
}

void InstallCachingManager()
{
    Seams::Set<CachingAccess>(&GetCachingManager());
}

void StartCachingManager()
{
    GetCachingManager().GetCurrentCache();
}
