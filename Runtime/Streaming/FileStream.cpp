/*
 * Parses the directory of an unpacked body into the entry list, checks the members' CRC and keeps
 * the stream's first error. ReadDirectoryEntries does the parsing for both entry points and hands
 * each member to the variant's AddDirectoryEntry, which decides whether to list it. Each parse
 * rebuilds the list from nothing, so it can be repeated as more bytes arrive. The list and the
 * error text share one mutex.
 */
#include "Runtime/Streaming/FileStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A forward cursor over borrowed bytes; a read that would pass the end fails and leaves the
// position where it was.
class DirectoryReader
{
public:
    DirectoryReader(const uint8_t* bytes, size_t length) : m_Position(bytes), m_End(bytes + length) {}

    bool ReadUInt32(uint32_t& value)
    {
        if (m_End - m_Position < 4)
            return false;
        // Big-endian: the bytes 00 00 01 02 give 258.
        value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) | (uint32_t(m_Position[2]) << 8) |
                uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }

    // The NUL-ended name in place; null when its NUL lies outside the bytes.
    const char* ReadName()
    {
        const void* nul = std::memchr(m_Position, 0, static_cast<size_t>(m_End - m_Position));
        if (nul == nullptr)
            return nullptr;
        const char* name = reinterpret_cast<const char*>(m_Position);
        m_Position = static_cast<const uint8_t*>(nul) + 1;
        return name;
    }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};
}

bool FileStream::ReadDirectory(const uint8_t* bytes, size_t length)
{
    return ReadDirectoryEntries(bytes, length, true);
}

bool FileStream::ReadDirectoryEntries(const uint8_t* bytes, size_t length, bool reportFailure)
{
    // Held for the whole parse, so other threads that lock it never see a half-built list.
    // SetError and HasError lock it too, so the mutex must allow its owner to lock it again.
    const Mutex::AutoLock lock(m_Mutex);
    m_Entries.clear();
    DirectoryReader reader(bytes, length);
    uint32_t count = 0;
    bool complete = reader.ReadUInt32(count);
    const uint64_t size = GetSize();
    for (uint32_t i = 0; complete && i < count; ++i)
    {
        const char* name = reader.ReadName();
        uint32_t offset = 0;
        uint32_t memberSize = 0;
        // The sum is taken in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 plus size
        // 0x20 would become 0x10 and pass.
        complete = name != nullptr && reader.ReadUInt32(offset) && reader.ReadUInt32(memberSize) &&
                   uint64_t(offset) + memberSize <= size;
        if (complete)
            AddDirectoryEntry(name, offset, offset + memberSize);
    }
    if (!complete && reportFailure)
        SetError(kCantReadDirectoryError);
    return complete;
}

bool FileStream::ReadDirectoryFromBlocks(const FileStreamBlocks& blocks, uint32_t available, bool clearFailure)
{
    if (available == 0)
        return true;
    // An incomplete directory stays silent only while clearFailure is set and no error exists yet.
    const bool reportFailure = !clearFailure || HasError();
    // Only the first block is contiguous with the start of the body, so the whole directory has to
    // fit in it.
    return ReadDirectoryEntries(blocks.GetBlock(0), std::min(available, FileStreamBlocks::kBlockSize), reportFailure);
}

void FileStream::AddEntryIfAvailable(const char* name, uint32_t start, uint32_t end, const FileStreamBlocks& blocks,
                                     uint32_t available)
{
    // A member ending at 500 is left out while 400 bytes are available; a later reread lists it.
    if (available < end)
        return;
    FileStreamEntry& entry = m_Entries.emplace_back();
    entry.name = name;
    entry.end = end;
    entry.blocks = &blocks;
    entry.start = start;
}

void FileStream::CheckCRC()
{
    // An expected value of 0 means that there is nothing to compare.
    if (m_ExpectedCRC == 0)
        return;
    uint32_t crc = CRC32Begin();
    {
        const Mutex::AutoLock lock(m_Mutex);
        // One CRC runs on across all members, so the result depends on the list order.
        for (const FileStreamEntry& entry : m_Entries)
        {
            if (entry.blocks == nullptr || entry.start >= entry.end)
                continue;
            entry.blocks->VisitRange(entry.start, entry.end,
                                     [&crc](const uint8_t* bytes, uint32_t count) { crc = CRC32Update(crc, bytes, count); });
        }
    }
    crc = CRC32End(crc);
    if (crc != m_ExpectedCRC)
    {
        SetError(FormatString("CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle",
                              static_cast<unsigned long>(m_ExpectedCRC), static_cast<unsigned long>(crc))
                     .c_str());
    }
}

EngineString FileStream::GetError() const
{
    const Mutex::AutoLock lock(m_Mutex);
    return m_Error;
}

bool FileStream::HasError() const
{
    const Mutex::AutoLock lock(m_Mutex);
    return !m_Error.empty();
}

void FileStream::SetError(const char* text)
{
    const Mutex::AutoLock lock(m_Mutex);
    if (m_Error.empty())
        m_Error = text;
}
