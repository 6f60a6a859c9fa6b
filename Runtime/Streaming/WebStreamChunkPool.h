#pragma once

#include <cstdint>

// A 128 KiB piece of a download on its way to a web stream's decoder: chunks queue in download
// order, linked through next.
struct WebStreamChunk
{
    static constexpr uint32_t kCapacity = 131072;

    WebStreamChunk* next = nullptr;
    uint32_t length = 0;
    uint8_t data[kCapacity];
};

// The process's free chunks, kept for reuse: at most kMaxFreeChunks wait in the pool. The pool
// (label "Manager") is created at start-up and freed at clean-up; chunks carry the label "File".
// Without a pool chunks are allocated and freed each time.
namespace WebStreamChunkPool
{
inline constexpr int kMaxFreeChunks = 4;

// The most recently returned free chunk, or a new one (null when none can be allocated).
WebStreamChunk* Take();
void Give(WebStreamChunk* chunk);
int GetFreeChunkCount();
}
