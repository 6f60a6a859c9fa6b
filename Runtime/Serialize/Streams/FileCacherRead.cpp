#include "Runtime/Serialize/Streams/FileCacherRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

FileCacherRead::FileCacherRead(const char* path, size_t blockSize, size_t maximumBlocks)
    : m_BlockSize(blockSize), m_MaximumBlocks(maximumBlocks), m_Path(MakeAbsolutePath(path))
{
    if (!m_File.Open(m_Path, kReadPermission, kSilentReturnOnOpenFail))
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()).c_str());
    const int64_t length = m_File.IsOpen() ? m_File.GetSize() : 0;
    m_FileSize = length > 0 ? static_cast<size_t>(length) : 0;
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        TAMSO_FREE(kMemFile, entry.second.data);
}

size_t FileCacherRead::BlockLength(size_t block) const
{
    const size_t start = block * m_BlockSize;
    if (start >= m_FileSize)
        return 0;
    return std::min(m_BlockSize, m_FileSize - start);
}

size_t FileCacherRead::ReadAt(size_t position, void* buffer, size_t size)
{
    const int descriptor = m_File.GetDescriptor();
    size_t done = 0;
    while (descriptor != -1 && done < size)
    {
        const ssize_t read = pread(descriptor, static_cast<uint8_t*>(buffer) + done, size - done, static_cast<off_t>(position + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return 0;
        if (read == 0)
            break;
        done += static_cast<size_t>(read);
    }
    return done;
}

void FileCacherRead::DirectRead(void* buffer, size_t position, size_t size)
{
    if (position > m_FileSize || m_FileSize - position < size)
        LogStringToConsole("m_FileSize - position < size", 0, __FILE__, __LINE__, kMemoryFailure);
    const size_t read = ReadAt(position, buffer, size);
    // What the file does not have reads as zeros.
    if (read < size)
        std::memset(static_cast<uint8_t*>(buffer) + read, 0, size - read);
}

void FileCacherRead::LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
    {
        if (m_Blocks.size() >= m_MaximumBlocks)
            FreeLeastRecentlyUsedBlock();
        CacheBlock fresh = {static_cast<uint8_t*>(TAMSO_MALLOC(kMemFile, m_BlockSize)), 0, 0};
        const size_t length = BlockLength(block);
        const size_t read = length != 0 ? ReadAt(block * m_BlockSize, fresh.data, length) : 0;
        std::memset(fresh.data + read, 0, m_BlockSize - read);
        found = m_Blocks.emplace(block, fresh).first;
    }
    CacheBlock& cached = found->second;
    cached.stamp = ++m_UseCounter;
    ++cached.lockCount;
    *start = cached.data;
    *end = cached.data + BlockLength(block);
}

void FileCacherRead::UnlockCacheBlock(size_t block)
{
    const auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
        return;
    if (--found->second.lockCount == 0 && m_Blocks.size() > m_MaximumBlocks)
        FreeLeastRecentlyUsedBlock();
}

bool FileCacherRead::FreeLeastRecentlyUsedBlock()
{
    auto oldest = m_Blocks.end();
    for (auto i = m_Blocks.begin(); i != m_Blocks.end(); ++i)
    {
        if (i->second.lockCount == 0 && (oldest == m_Blocks.end() || i->second.stamp < oldest->second.stamp))
            oldest = i;
    }
    if (oldest == m_Blocks.end())
        return false;
    TAMSO_FREE(kMemFile, oldest->second.data);
    m_Blocks.erase(oldest);
    return true;
}
