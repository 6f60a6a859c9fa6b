#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (ISO-HDLC: polynomial 0x04C11DB7 reflected, initial value 0xFFFFFFFF,
// final complement), fed in any number of pieces:
//
//     uint32_t crc = CRC32Begin();
//     crc = CRC32Update(crc, bytes, length);
//     const uint32_t value = CRC32End(crc);
//
// The helpers keep no state and may run on any thread.
uint32_t CRC32Begin();
uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t length);
uint32_t CRC32End(uint32_t crc);
