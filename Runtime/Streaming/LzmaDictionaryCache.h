#pragma once

#include <cstddef>

// The allocator callbacks of the web streams' LZMA decoders. The 8 MiB dictionary request (the
// decoder may ask a few bytes more than 8388608 for its bookkeeping) takes one process-wide cached
// block while no other decoder uses it; everything else is an ordinary allocation. All blocks carry
// the label "File", alignment 16; a failed allocation gives null.
void* WebStreamLzmaAlloc(void* opaque, size_t count, size_t size);
// Freeing the cached block only marks it free.
void WebStreamLzmaFree(void* opaque, void* block);

// Frees the cached block; run at clean-up.
void ReleaseCachedLzmaDictionary();

// Whether block is the cached dictionary block.
bool IsCachedLzmaDictionary(const void* block);
