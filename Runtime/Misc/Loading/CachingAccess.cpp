#include "Runtime/Misc/Loading/CachingAccess.h"

#include <limits>

#include "Runtime/Utilities/Seam.h"

namespace
{
CachingAccess s_BuiltinCaching;
constinit Seam<CachingAccess> s_Caching{"CachingAccess", SeamNeed::kRequired};
const SeamListing s_CachingListing{s_Caching};
}

bool CachingAccess::CleanCache()
{
    return false;
}

bool CachingAccess::CleanNamedCache(std::string_view)
{
    return false;
}

bool CachingAccess::IsVersionCached(std::string_view, int)
{
    return false;
}

bool CachingAccess::MarkAsUsed(std::string_view, int)
{
    return false;
}

std::vector<CacheIndexEntry> CachingAccess::GetIndex()
{
    return {};
}

int64_t CachingAccess::GetSpaceFree()
{
    return GetMaximumDiskSpace() - GetSpaceUsed();
}

int64_t CachingAccess::GetSpaceUsed()
{
    return 0;
}

int64_t CachingAccess::GetMaximumDiskSpace()
{
    return m_MaximumDiskSpace;
}

void CachingAccess::SetMaximumDiskSpace(int64_t bytes)
{
    m_MaximumDiskSpace = bytes;
}

int CachingAccess::GetExpirationDelay()
{
    return m_ExpirationDelay;
}

void CachingAccess::SetExpirationDelay(int seconds)
{
    m_ExpirationDelay = seconds;
}

bool CachingAccess::GetEnabled()
{
    return m_Enabled;
}

void CachingAccess::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
}

bool CachingAccess::IsReady()
{
    return true;
}

void CachingAccess::SetNoBackupFlag(std::string_view, int)
{
}

void CachingAccess::ResetNoBackupFlag(std::string_view, int)
{
}

CachingAccess& GetCachingAccess()
{
    CachingAccess* const access = s_Caching.Get();
    return access != nullptr ? *access : s_BuiltinCaching;
}

void SetCachingAccess(CachingAccess* access)
{
    s_Caching.Set(access);
}

int IndexBytesUsed(int64_t bytes)
{
    if (bytes <= 0)
        return 0;
    return bytes >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int>(bytes);
}
