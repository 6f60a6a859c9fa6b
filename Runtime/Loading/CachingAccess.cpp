#include "Runtime/Loading/CachingAccess.h"

#include <limits>

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<CachingAccess> Seams::Slot<CachingAccess>{"CachingAccess", SeamNeed::kRequired};

namespace
{
CachingAccess s_BuiltinCaching;
const SeamListing s_CachingListing{Seams::Slot<CachingAccess>};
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
    CachingAccess* const access = Seams::Get<CachingAccess>();
    return access != nullptr ? *access : s_BuiltinCaching;
}

int IndexBytesUsed(int64_t bytes)
{
    if (bytes <= 0)
        return 0;
    return bytes >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int>(bytes);
}
