/*
 * Manages one caller-supplied pool with a two-level segregated fit: free blocks hang in lists by
 * size class, and two levels of bitmaps tell which lists are occupied, so finding a block needs no
 * walk. The control structure sits at the start of the pool, the blocks follow back to back, and a
 * zero-sized sentinel ends them. tlsf_malloc takes a block from a list and files the unused rest;
 * tlsf_free merges a block with its free neighbours before filing it. Nothing here locks, so calls
 * on one pool must not overlap.
 */
#include "Runtime/Allocator/tlsf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kAlignSizeLog2 = 2;
constexpr uint32_t kAlignSize = 1u << kAlignSizeLog2;
constexpr uint32_t kSlIndexCountLog2 = 5;
constexpr uint32_t kSlIndexCount = 1u << kSlIndexCountLog2;
constexpr uint32_t kFlIndexMax = 30;
// Sizes below 128 share the first level, in 32 lists spaced 4 bytes apart. Each of the 23 further
// levels covers one power of two, again split into 32 lists.
constexpr uint32_t kFlIndexShift = kSlIndexCountLog2 + kAlignSizeLog2;
constexpr uint32_t kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr uint32_t kSmallBlockSize = 1u << kFlIndexShift;

// Every link is an offset from the control structure; offset 0 is its null block, the end
// marker of every free list. The previous-physical link is valid only while that block is free
// and overlaps its last word; the free links live in the payload of a free block.
struct BlockHeader
{
    uint32_t prevPhysical;
    uint32_t size; // payload bytes; bit 0: this block is free, bit 1: the previous one is
    uint32_t nextFree;
    uint32_t prevFree;
};

constexpr uint32_t kFreeBit = 1;
constexpr uint32_t kPrevFreeBit = 2;
constexpr uint32_t kFlagBits = kFreeBit | kPrevFreeBit;
constexpr uint32_t kHeaderOverhead = sizeof(uint32_t);
constexpr uint32_t kStartOffset = offsetof(BlockHeader, size) + sizeof(uint32_t);
// A free block must hold its two free links and, in its last word, the next block's prevPhysical:
// 12 bytes.
constexpr uint32_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(uint32_t);
constexpr uint32_t kBlockSizeMax = 1u << kFlIndexMax;

struct Control
{
    BlockHeader nullBlock;
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    uint32_t blocks[kFlIndexCount][kSlIndexCount];
};

constexpr size_t kPoolOverhead = 2 * kHeaderOverhead;
constexpr size_t kPoolBytesMin = sizeof(Control) + kPoolOverhead + kBlockSizeMin;
constexpr size_t kPoolBytesMax = sizeof(Control) + kPoolOverhead + kBlockSizeMax;
static_assert(sizeof(Control) == 3188 && kPoolBytesMin == 3208 && kPoolBytesMax == 1073745020);

// The word must not be 0, for which __builtin_clz is undefined; the same goes for __builtin_ctz in
// LowestBit.
int HighestBit(uint32_t word)
{
    return 31 - __builtin_clz(word);
}

int LowestBit(uint32_t word)
{
    return __builtin_ctz(word);
}

Control* ControlOf(tlsf_t tlsf)
{
    return static_cast<Control*>(tlsf);
}

BlockHeader* BlockAt(Control* control, uint32_t offset)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(control) + offset);
}

uint32_t OffsetOf(const Control* control, const BlockHeader* block)
{
    return static_cast<uint32_t>(reinterpret_cast<const char*>(block) - reinterpret_cast<const char*>(control));
}

uint32_t BlockSize(const BlockHeader* block)
{
    return block->size & ~kFlagBits;
}

void SetBlockSize(BlockHeader* block, uint32_t size)
{
    block->size = size | (block->size & kFlagBits);
}

bool IsLast(const BlockHeader* block)
{
    return BlockSize(block) == 0;
}

bool IsFree(const BlockHeader* block)
{
    return (block->size & kFreeBit) != 0;
}

bool IsPrevFree(const BlockHeader* block)
{
    return (block->size & kPrevFreeBit) != 0;
}

void SetFree(BlockHeader* block, bool free)
{
    block->size = free ? block->size | kFreeBit : block->size & ~kFreeBit;
}

void SetPrevFree(BlockHeader* block, bool free)
{
    block->size = free ? block->size | kPrevFreeBit : block->size & ~kPrevFreeBit;
}

void* ToPointer(const BlockHeader* block)
{
    return const_cast<char*>(reinterpret_cast<const char*>(block)) + kStartOffset;
}

BlockHeader* FromPointer(const void* ptr)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kStartOffset);
}

BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t bytes)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + bytes);
}

// The first block's prevPhysical overlaps the last word of Control, which is a list head. That
// word is never used as a link, because this block's previous-free bit stays clear.
BlockHeader* FirstBlock(Control* control)
{
    return OffsetToBlock(control + 1, -static_cast<ptrdiff_t>(kHeaderOverhead));
}

// Steps back 4 bytes from the end of the payload, because the next header begins in this payload's
// last word.
BlockHeader* NextBlock(const BlockHeader* block)
{
    return OffsetToBlock(ToPointer(block), static_cast<ptrdiff_t>(BlockSize(block)) - kHeaderOverhead);
}

BlockHeader* LinkNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    next->prevPhysical = OffsetOf(control, block);
    return next;
}

void MarkAsFree(Control* control, BlockHeader* block)
{
    SetPrevFree(LinkNext(control, block), true);
    SetFree(block, true);
}

void MarkAsUsed(BlockHeader* block)
{
    SetPrevFree(NextBlock(block), false);
    SetFree(block, false);
}

// The lists a block of this size is filed under.
void MappingInsert(uint32_t size, uint32_t& fl, uint32_t& sl)
{
    if (size < kSmallBlockSize)
    {
        fl = 0;
        sl = size / (kSmallBlockSize / kSlIndexCount);
    }
    else if (size >= kBlockSizeMax)
    {
        // Only the free block of a pool of the largest size gets here.
        fl = kFlIndexCount - 1;
        sl = kSlIndexCount - 1;
    }
    else
    {
        // For 460 the highest bit is 8: 460 >> 3 is 57, which without its top bit gives sl 25, and
        // fl is 8 - 6 = 2. That list holds sizes 456 to 463.
        const int f = HighestBit(size);
        sl = (size >> (f - kSlIndexCountLog2)) ^ kSlIndexCount;
        fl = static_cast<uint32_t>(f) - (kFlIndexShift - 1);
    }
}

// The first list whose every block fits the request; fl may come out past the last list.
void MappingSearch(uint32_t size, uint32_t& fl, uint32_t& sl)
{
    // Rounds up so that the head of the list found is large enough and no list has to be searched.
    // 460 becomes 467, which maps to sl 26, where blocks start at 464; sl 25 could hold one of
    // only 456 bytes.
    if (size >= kSlIndexCount)
        size += (1u << (HighestBit(size) - kSlIndexCountLog2)) - 1;
    if (size < kSmallBlockSize)
    {
        fl = 0;
        sl = size / (kSmallBlockSize / kSlIndexCount);
        return;
    }
    const int f = HighestBit(size);
    sl = (size >> (f - kSlIndexCountLog2)) ^ kSlIndexCount;
    fl = static_cast<uint32_t>(f) - (kFlIndexShift - 1);
}

BlockHeader* SearchSuitableBlock(Control* control, uint32_t& fl, uint32_t& sl)
{
    if (fl >= kFlIndexCount)
        return nullptr;
    uint32_t slMap = control->slBitmap[fl] & (~0u << sl);
    if (slMap == 0)
    {
        // Nothing suitable is left on this level, so the lowest occupied level above it serves. A
        // set first-level bit means that its slBitmap word is not 0, which LowestBit relies on.
        const uint32_t flMap = control->flBitmap & (~0u << (fl + 1));
        if (flMap == 0)
            return nullptr;
        fl = static_cast<uint32_t>(LowestBit(flMap));
        slMap = control->slBitmap[fl];
    }
    sl = static_cast<uint32_t>(LowestBit(slMap));
    return BlockAt(control, control->blocks[fl][sl]);
}

void RemoveFreeBlock(Control* control, BlockHeader* block, uint32_t fl, uint32_t sl)
{
    // At either end of a list the link is 0 and the write lands in the null block, which saves
    // testing for the ends.
    BlockAt(control, block->nextFree)->prevFree = block->prevFree;
    BlockAt(control, block->prevFree)->nextFree = block->nextFree;
    if (control->blocks[fl][sl] != OffsetOf(control, block))
        return;
    control->blocks[fl][sl] = block->nextFree;
    if (block->nextFree == 0)
    {
        control->slBitmap[fl] &= ~(1u << sl);
        if (control->slBitmap[fl] == 0)
            control->flBitmap &= ~(1u << fl);
    }
}

void InsertFreeBlock(Control* control, BlockHeader* block, uint32_t fl, uint32_t sl)
{
    const uint32_t current = control->blocks[fl][sl];
    block->nextFree = current;
    block->prevFree = 0;
    BlockAt(control, current)->prevFree = OffsetOf(control, block);
    control->blocks[fl][sl] = OffsetOf(control, block);
    control->flBitmap |= 1u << fl;
    control->slBitmap[fl] |= 1u << sl;
}

void BlockRemove(Control* control, BlockHeader* block)
{
    // The list is derived from the current size, so a block must be removed before its size
    // changes, or the wrong list would be edited.
    uint32_t fl, sl;
    MappingInsert(BlockSize(block), fl, sl);
    RemoveFreeBlock(control, block, fl, sl);
}

void BlockInsert(Control* control, BlockHeader* block)
{
    uint32_t fl, sl;
    MappingInsert(BlockSize(block), fl, sl);
    InsertFreeBlock(control, block, fl, sl);
}

bool CanSplit(const BlockHeader* block, uint32_t size)
{
    // The rest needs 4 bytes for its size word and 12 of payload: a 100-byte block can be cut to
    // 84, while a request for 88 gets all 100.
    return BlockSize(block) >= sizeof(BlockHeader) + size;
}

// Cuts the block to size; the rest becomes a free block whose previous-free bit the caller sets.
BlockHeader* Split(Control* control, BlockHeader* block, uint32_t size)
{
    BlockHeader* remaining = OffsetToBlock(ToPointer(block), static_cast<ptrdiff_t>(size) - kHeaderOverhead);
    // Assigned whole, because this word was payload until now and holds no valid flags. It uses
    // the old size, so it must come before the shrink.
    remaining->size = BlockSize(block) - (size + kHeaderOverhead);
    SetBlockSize(block, size);
    MarkAsFree(control, remaining);
    return remaining;
}

BlockHeader* Absorb(Control* control, BlockHeader* previous, BlockHeader* block)
{
    // The added amount is a multiple of 4, so the flag bits of previous survive. Merging 40 and 60
    // bytes gives 104, as the size word between them becomes payload.
    previous->size += BlockSize(block) + kHeaderOverhead;
    LinkNext(control, previous);
    return previous;
}

BlockHeader* MergePrevious(Control* control, BlockHeader* block)
{
    if (!IsPrevFree(block))
        return block;
    BlockHeader* previous = BlockAt(control, block->prevPhysical);
    BlockRemove(control, previous);
    return Absorb(control, previous, block);
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    if (!IsFree(next))
        return block;
    BlockRemove(control, next);
    return Absorb(control, block, next);
}

// The block still counts as free here, so the rest gets its previous-free bit set; MarkAsUsed in
// tlsf_malloc clears it afterwards and must therefore run after the cut. No merge is needed,
// because two free blocks never adjoin.
void TrimFree(Control* control, BlockHeader* block, uint32_t size)
{
    if (!CanSplit(block, size))
        return;
    BlockHeader* remaining = Split(control, block, size);
    LinkNext(control, block);
    SetPrevFree(remaining, true);
    BlockInsert(control, remaining);
}

void TrimUsed(Control* control, BlockHeader* block, uint32_t size)
{
    if (!CanSplit(block, size))
        return;
    BlockHeader* remaining = Split(control, block, size);
    SetPrevFree(remaining, false);
    // Cut from a used block, the rest may border on a free one and has to be merged with it before
    // it is filed.
    BlockInsert(control, MergeNext(control, remaining));
}

// Rounded up to the block alignment and at least the smallest block; 0 when out of range.
uint32_t AdjustRequestSize(size_t size)
{
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    // Requests of 1 to 12 bytes become 12, and 13 becomes 16.
    const uint32_t aligned = (static_cast<uint32_t>(size) + (kAlignSize - 1)) & ~(kAlignSize - 1);
    return std::max(aligned, kBlockSizeMin);
}

BlockHeader* LocateFree(Control* control, uint32_t size)
{
    if (size == 0)
        return nullptr;
    uint32_t fl, sl;
    MappingSearch(size, fl, sl);
    BlockHeader* block = SearchSuitableBlock(control, fl, sl);
    if (block == &control->nullBlock || block == nullptr)
        return nullptr;
    RemoveFreeBlock(control, block, fl, sl);
    return block;
}

void PrintBlock(void* ptr, size_t size, int used, void*)
{
    std::printf("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", static_cast<unsigned>(size), static_cast<void*>(FromPointer(ptr)));
}
}

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    if (bytes < kPoolBytesMin || bytes > kPoolBytesMax)
    {
        std::printf("tlsf_create: Pool size must be between %u and %u bytes.\n", static_cast<unsigned>(kPoolBytesMin),
                    static_cast<unsigned>(kPoolBytesMax));
        return nullptr;
    }
    Control* control = static_cast<Control*>(memory);
    std::memset(control, 0, sizeof(Control));
    BlockHeader* block = FirstBlock(control);
    // Rounded down to a multiple of 4, which leaves the low bits for the flags: a pool of 4099
    // bytes has 4099 - 3188 - 8 = 903 left and yields a block of 900.
    block->size = static_cast<uint32_t>((bytes - sizeof(Control) - kPoolOverhead) & ~size_t(kAlignSize - 1)) | kFreeBit;
    BlockInsert(control, block);
    BlockHeader* sentinel = LinkNext(control, block);
    // Size 0 ends every walk over the blocks, and the clear free bit stops MergeNext at the end of
    // the pool.
    sentinel->size = kPrevFreeBit;
    return control;
}

void tlsf_destroy(tlsf_t)
{
}

void* tlsf_malloc(tlsf_t tlsf, size_t bytes)
{
    Control* control = ControlOf(tlsf);
    const uint32_t size = AdjustRequestSize(bytes);
    BlockHeader* block = LocateFree(control, size);
    if (block == nullptr)
        return nullptr;
    TrimFree(control, block, size);
    MarkAsUsed(block);
    return ToPointer(block);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = ControlOf(tlsf);
    BlockHeader* block = FromPointer(ptr);
    MarkAsFree(control, block);
    // One look each way is enough: free blocks never adjoin, so the block beyond a free neighbour
    // is in use.
    block = MergePrevious(control, block);
    block = MergeNext(control, block);
    BlockInsert(control, block);
}

void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t bytes)
{
    if (ptr != nullptr && bytes == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return tlsf_malloc(tlsf, bytes);

    Control* control = ControlOf(tlsf);
    BlockHeader* block = FromPointer(ptr);
    const BlockHeader* next = NextBlock(block);
    const uint32_t current = BlockSize(block);
    const size_t combined = size_t(current) + BlockSize(next) + kHeaderOverhead;
    const uint32_t size = AdjustRequestSize(bytes);
    // An out-of-range size leaves the block allocated, whereas a size of 0 has freed it above.
    if (size == 0)
        return nullptr;
    // Moves only when the next block cannot supply the growth: 40 bytes with a free neighbour of
    // 60 can grow in place up to 104. If the move fails, the old block stays valid.
    if (size > current && (!IsFree(next) || size > combined))
    {
        void* moved = tlsf_malloc(tlsf, bytes);
        if (moved != nullptr)
        {
            std::memcpy(moved, ptr, std::min<size_t>(current, bytes));
            tlsf_free(tlsf, ptr);
        }
        return moved;
    }
    if (size > current)
    {
        MergeNext(control, block);
        // The block behind the absorbed one still has its previous-free bit set; this clears it.
        MarkAsUsed(block);
    }
    TrimUsed(control, block, size);
    return ptr;
}

// Returns 0 when all checks hold, otherwise the number of failed ones as a negative value.
int tlsf_check(tlsf_t tlsf)
{
    Control* control = ControlOf(tlsf);
    int status = 0;
    auto insist = [&status](bool holds) { status -= holds ? 0 : 1; };

    bool previousFree = false;
    const BlockHeader* previous = nullptr;
    for (const BlockHeader* block = FirstBlock(control);; block = NextBlock(block))
    {
        insist(IsPrevFree(block) == previousFree);
        if (previousFree)
            insist(block->prevPhysical == OffsetOf(control, previous));
        // Tested after the checks above, so that the sentinel's own flag and link are covered.
        if (IsLast(block))
            break;
        previousFree = IsFree(block);
        previous = block;
    }

    for (uint32_t fl = 0; fl < kFlIndexCount; ++fl)
    {
        const bool flSet = (control->flBitmap & (1u << fl)) != 0;
        insist(flSet == (control->slBitmap[fl] != 0));
        for (uint32_t sl = 0; sl < kSlIndexCount; ++sl)
        {
            const bool slSet = (control->slBitmap[fl] & (1u << sl)) != 0;
            const uint32_t head = control->blocks[fl][sl];
            insist(slSet == (head != 0));
            for (uint32_t offset = head; offset != 0; offset = BlockAt(control, offset)->nextFree)
            {
                const BlockHeader* block = BlockAt(control, offset);
                const BlockHeader* next = NextBlock(block);
                insist(IsFree(block));
                insist(!IsPrevFree(block));
                insist(!IsFree(next));
                insist(IsPrevFree(next));
                insist(BlockSize(block) >= kBlockSizeMin);
                uint32_t blockFl, blockSl;
                MappingInsert(BlockSize(block), blockFl, blockSl);
                insist(blockFl == fl && blockSl == sl);
            }
        }
    }
    return status;
}

void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = &PrintBlock;
    // The step to the next block reads this block's header after the walker returns, so the walker
    // must not free or resize blocks.
    for (const BlockHeader* block = FirstBlock(ControlOf(tlsf)); !IsLast(block); block = NextBlock(block))
        walker(ToPointer(block), BlockSize(block), !IsFree(block), user);
}

// The payload size can exceed the request: a block requested with 13 bytes reports at least 16.
size_t tlsf_block_size(const void* ptr)
{
    return ptr != nullptr ? BlockSize(FromPointer(ptr)) : 0;
}
