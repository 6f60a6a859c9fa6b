/*
 * Splits batches of an unpacked body into one file per member inside a temporary cache folder,
 * then swaps that folder in as the bundle's cached copy. The constructor obtains and locks the
 * folder, WriteMembers fills it batch by batch, and Finish adds the record and renames it. One
 * data file can stay open between batches, so a member may span several of them. Until Finish has
 * cleared the folder's path, the destructor deletes whatever was written.
 */
#include "Runtime/Streaming/DiskCacheWriter.h"

#include <algorithm>
#include <vector>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/NoBackupAttribute.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Streaming/BundleCache.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

EngineString URLWithoutCredentials(const char* url)
{
    const std::string_view text(url != nullptr ? url : "");
    const size_t scheme = text.find("://");
    const size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t hostEnd = std::min(text.find_first_of("/?#", hostStart), text.size());
    // The search covers the host part only, so an '@' in the path survives: "u:p@host/a@b" has
    // hostEnd 8 and at 3 and becomes "host/a@b". Taking the last '@' also drops a password that
    // contains one.
    const size_t at = text.substr(hostStart, hostEnd - hostStart).rfind('@');
    if (at == std::string_view::npos)
        return EngineString(text);
    return EngineString(text.substr(0, hostStart)) + EngineString(text.substr(hostStart + at + 1));
}

DiskCacheWriter::DiskCacheWriter(const char* cacheName, int cacheVersion)
    : m_Cache(GetCurrentBundleCache()), m_CacheName(cacheName != nullptr ? cacheName : ""), m_CacheVersion(cacheVersion)
{
    // Neither failure here is returned: an empty path makes WriteMember and Finish fail later, and
    // a lock that can't be taken is only logged.
    m_TemporaryFolder = GetTempCacheFolder();
    if (!m_TemporaryFolder.empty() && !m_LockFile.Acquire(AppendPathName(m_TemporaryFolder, kCacheLockName), kFileLockExclusive))
        ErrorString(FormatString("Couldn't open file %s", AppendPathName(m_TemporaryFolder, kCacheLockName).c_str()).c_str());
}

DiskCacheWriter::~DiskCacheWriter()
{
    Abandon();
}

void DiskCacheWriter::Abandon()
{
    if (m_TemporaryFolder.empty() || !DirectoryExists(m_TemporaryFolder))
        return;
    // Both handles lie inside the folder, so they are let go before it is deleted.
    m_DataFile.Close();
    m_LockFile.Release();
    DeleteFileOrDirectory(m_TemporaryFolder);
}

const char* DiskCacheWriter::CheckRoom(uint32_t declaredSize)
{
    // FreeSpace answers at once when the room already suffices.
    if (m_Cache == nullptr || !m_Cache->FreeSpace(declaredSize))
        return kNotEnoughCacheSpaceError;
    return nullptr;
}

DiskCacheWriter::MemberResult DiskCacheWriter::WriteMember(const FileStreamEntry& entry, uint32_t position,
                                                           const uint8_t* bytes, size_t count)
{
    // An open file belongs to m_CurrentMember until its last byte is written; any other member has
    // to wait for that.
    if (!m_DataFile.IsOpen() || entry.name != m_CurrentMember)
    {
        if (m_DataFile.IsOpen())
            return MemberResult::kHeldBack;
        if (m_TemporaryFolder.empty() || !IsPlainCacheFileName(entry.name) ||
            !m_DataFile.Open(AppendPathName(m_TemporaryFolder, entry.name), kWritePermission))
            return MemberResult::kOpenFailed;
        m_CurrentMember = entry.name;
    }
    // For a member [100, 300), the batch [0, 250) gives filePosition 0, bufferOffset 100 and
    // length 150. The next batch, at 250, gives filePosition 150, bufferOffset 0 and a length of
    // at most 50, which completes the 200 bytes. TouchesBatch must have accepted the entry, or
    // these unsigned subtractions could wrap.
    const uint32_t memberSize = entry.end - entry.start;
    const uint32_t filePosition = position > entry.start ? position - entry.start : 0;
    const size_t bufferOffset = entry.start > position ? entry.start - position : 0;
    const size_t length = std::min<size_t>(count - bufferOffset, memberSize - filePosition);
    // A short write (a full disk) must not leave a truncated copy that looks whole.
    if (length != 0 && !m_DataFile.WriteAt(filePosition, bytes + bufferOffset, length))
        return MemberResult::kWriteFailed;
    m_Written += length;
    if (filePosition + length == memberSize)
    {
        // Buffered bytes that do not fit any more show up only when they are flushed.
        const bool whole = m_DataFile.GetSize() == static_cast<int64_t>(memberSize);
        m_DataFile.Close();
        m_CurrentMember.clear();
        if (!whole)
            return MemberResult::kWriteFailed;
    }
    return MemberResult::kWritten;
}

bool DiskCacheWriter::TouchesBatch(const FileStreamEntry& entry, uint32_t position, size_t count)
{
    const uint64_t batchEnd = uint64_t(position) + count;
    // Both bounds are inclusive for an empty member, so one at the very end of the body still gets
    // its file: start 500 is accepted by the batch [250, 500).
    if (entry.start == entry.end)
        return entry.start >= position && entry.start <= batchEnd;
    return entry.start < batchEnd && entry.end > position;
}

const char* DiskCacheWriter::WriteMembers(const FileStreamEntries& entries, uint32_t position, const uint8_t* bytes, size_t count)
{
    // Each member is written once per batch; a member held back while another one is open gets
    // its turn in a later pass. A pass that writes nothing (overlapping members) ends the batch.
    std::vector<bool> handled(entries.size(), false);
    const char* error = nullptr;
    // Directory order may differ from body order. With B [100, 200) listed before A [0, 100) and A
    // open from the batch [0, 60), the batch [60, 160) first holds B back, then completes and
    // closes A; the second pass writes B.
    for (bool heldBack = true; heldBack;)
    {
        heldBack = false;
        bool progressed = false;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const FileStreamEntry& entry = entries[i];
            if (handled[i] || !TouchesBatch(entry, position, count))
                continue;
            switch (WriteMember(entry, position, bytes, count))
            {
                case MemberResult::kWritten:
                    handled[i] = true;
                    progressed = true;
                    break;
                case MemberResult::kHeldBack:
                    heldBack = true;
                    break;
                case MemberResult::kOpenFailed:
                    handled[i] = true;
                    // The error is kept while the loop goes on, and is returned after the last
                    // pass.
                    error = kCantWriteCacheFileError;
                    break;
                case MemberResult::kWriteFailed:
                    m_DataFile.Close();
                    m_CurrentMember.clear();
                    return kCantWriteCacheFileError;
            }
        }
        if (heldBack && !progressed)
            return kCantWriteCacheFileError;
    }
    return error;
}

const char* DiskCacheWriter::Finish(const FileStreamEntries& entries)
{
    if (m_Cache == nullptr || m_TemporaryFolder.empty())
        return kCantWriteCacheHeaderError;
    m_Cache->GetFolderPath("", true);
    BundleMemberNames names;
    for (const FileStreamEntry& entry : entries)
        names.push_back(entry.name);
    const size_t header = WriteBundleFolderInfoNow(m_TemporaryFolder, names);
    if (header == 0)
        return kCantWriteCacheHeaderError;
    // The record counts towards the size that AddFolder is given, together with the member bytes.
    m_Written += header;
    const EngineString folder = m_Cache->GetFolderPath(m_Cache->GetFolderName(m_CacheName, m_CacheVersion), false);
    if (folder.empty() || (DirectoryExists(folder) && !DeleteFileOrDirectory(folder)))
        return kCantRemoveCachedFileError;
    // The data file and the lock are released before the rename, and the lock file is deleted so
    // that it does not end up in the bundle's final folder.
    m_DataFile.Close();
    m_LockFile.Release();
    DeleteFileOrDirectory(AppendPathName(m_TemporaryFolder, kCacheLockName));
    if (!RenameFile(m_TemporaryFolder, folder))
        return kCantMoveCacheDataError;
    // An empty path tells Abandon that there is nothing left to delete.
    m_TemporaryFolder.clear();
    for (const EngineString& name : names)
    {
        if (IsPlainCacheFileName(name))
            SetNoBackupAttribute(AppendPathName(folder, name).c_str());
    }
    PrintConsole("%s cached to %s\n", URLWithoutCredentials(m_CacheName.c_str()).c_str(), folder.c_str());
    m_Cache->AddFolder(folder, static_cast<int64_t>(m_Written));
    return nullptr;
}
