#pragma once

#include <cstddef>
#include <cstdint>

// The unpacked bytes of a file stream in fixed blocks: byte p lies in block p / kBlockSize at
// offset p mod kBlockSize. The table holds size / kBlockSize + 1 blocks; each block is allocated
// when it is first written, so a declared size alone costs only the table. Blocks carry the label
// "File", alignment 16.
//
// One thread writes; others may read the bytes below a count the writer published after writing
// them (the stream's produced count), which orders the table and the blocks before the read.
class FileStreamBlocks
{
public:
    static constexpr uint32_t kBlockSize = 102400;

    FileStreamBlocks() = default;
    ~FileStreamBlocks();
    FileStreamBlocks(const FileStreamBlocks&) = delete;
    FileStreamBlocks& operator=(const FileStreamBlocks&) = delete;

    // Sizes the table for size bytes. False, with the console message, when it cannot be allocated.
    bool Reserve(uint32_t size);
    bool IsReserved() const { return m_Blocks != nullptr; }
    uint32_t GetBlockCount() const { return m_BlockCount; }

    // Copies count bytes to the positions from position on; they must lie below the reserved size.
    // False, with the console message, when a block cannot be allocated.
    bool Write(uint32_t position, const uint8_t* bytes, size_t count);

    // A written block; its bytes below the published count are valid.
    const uint8_t* GetBlock(uint32_t index) const { return m_Blocks[index]; }
    // The table itself, for readers that take the blocks as they are (a serialized file in memory).
    uint8_t* const* GetBlocks() const { return m_Blocks; }

    // Calls visit(bytes, count) for the pieces of [start, end), each ending at a block boundary or at end.
    template<class Visitor>
    void VisitRange(uint32_t start, uint32_t end, Visitor&& visit) const
    {
        while (start < end)
        {
            const uint32_t offset = start % kBlockSize;
            const uint32_t count = end - start < kBlockSize - offset ? end - start : kBlockSize - offset;
            visit(m_Blocks[start / kBlockSize] + offset, count);
            start += count;
        }
    }

private:
    uint8_t** m_Blocks = nullptr;
    uint32_t m_BlockCount = 0;
};
