#pragma once

#include <cstddef>
#include <cstdint>

// 32-bit MurmurHash2 (m = 0x5bd1e995, r = 24): the length mixed into the seed, the tail bytes
// folded in last.
uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed);
// The incremental variant of 32-bit MurmurHash2 (m = 0x5bd1e995, r = 24).
uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);
// 64-bit MurmurHash2 (m = 0xc6a4a7935bd1e995, r = 47).
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);
