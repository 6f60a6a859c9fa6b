#pragma once

#include <cstddef>

// Two-level segregated fit heap over one memory area whose start holds the control structure:
// constant-time allocation and free with immediate coalescing. Blocks and user pointers are
// 4-byte aligned; block links are 32-bit offsets from the area's start.
typedef void* tlsf_t;
typedef void (*tlsf_walker)(void* ptr, size_t size, int used, void* user);

// The area must hold between 3208 and 1073745020 bytes and be 4-byte aligned; outside the
// bounds a message goes to standard output and the result is null.
tlsf_t tlsf_create(void* memory, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);

void* tlsf_malloc(tlsf_t tlsf, size_t bytes);
void tlsf_free(tlsf_t tlsf, void* ptr);
void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t bytes);

// 0 when every invariant holds, else minus the number of failed checks.
int tlsf_check(tlsf_t tlsf);
// Visits every block from the first to the last before the sentinel; without a walker each
// block is printed.
void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user);
// The payload size of a block.
size_t tlsf_block_size(const void* ptr);
