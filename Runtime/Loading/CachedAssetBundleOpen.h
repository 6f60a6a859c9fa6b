#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Utilities/EngineString.h"

class BundleCache;

// Opens the cached copy of a bundle: on the loading thread it reads the folder's record, renews
// its time, checks the members against the expected CRC (reads of 64 KiB; a mismatch deletes the
// folder), registers the member files with the persistent manager under shared locks and finds
// the bundle object in the first member; on the main thread it gives a new bundle object its
// instance ID. Errors are not logged: the owner reads GetError and HasNameClash once it is done.
class CachedAssetBundleOpen : public PreloadManagerOperation
{
public:
    CachedAssetBundleOpen(const char* url, int version, uint32_t crc);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

    // The opened bundle's instance ID once done, 0 for none.
    int GetResult() const { return m_Result.load(std::memory_order_acquire); }
    // Read once done.
    const EngineString& GetError() const { return m_Error; }
    bool HasNameClash() const { return m_NameClash; }

private:
    void LoadCachedBundle();
    bool MembersMatchCRC(const EngineString& folder, const BundleMemberNames& names);
    bool RegisterMembers(const EngineString& folder, const BundleMemberNames& names);

    std::atomic<int> m_Result{0};
    AssetBundle* m_Bundle = nullptr;  // found on the loading thread
    OwnedPtr<CachedAssetBundleFiles, kMemFile> m_Files;
    // Held while the bundle opens: the caching manager may put another cache in use meanwhile.
    std::shared_ptr<BundleCache> m_Cache;
    EngineString m_URL;
    EngineString m_Folder;  // taken from the caching manager on the main thread
    EngineString m_Error;
    int m_Version = 0;
    uint32_t m_CRC = 0;
    bool m_NameClash = false;
};

// A new open, already queued in the background-loading queue; the caller holds the creation
// reference.
CachedAssetBundleOpen* CreateCachedAssetBundleOpen(const char* url, int version, uint32_t crc);

inline constexpr char kCannotLoadCachedBundleError[] = "Cannot load cached AssetBundle.";
