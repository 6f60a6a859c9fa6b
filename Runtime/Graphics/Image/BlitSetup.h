#pragma once

#include <cstdint>

#include "Runtime/Graphics/Image/PixelFormat.h"

// The per-call set-up of a blit and the per-row record its inner routine runs on. Shared by
// the blitter, its generic routines, its fast paths and the surface clear.

// One channel: its contribution to a converted pixel is ((pixel >> right) << left) & mask.
struct BlitChannel
{
    int32_t left;
    int32_t right;
    uint32_t mask;
};

inline uint32_t ApplyChannel(uint32_t pixel, const BlitChannel& channel)
{
    return ((pixel >> channel.right) << channel.left) & channel.mask;
}

// Moves a source mask's top bit onto a destination mask's top bit (no bit replication);
// zero when either mask is empty.
constexpr BlitChannel MakeConversionChannel(uint32_t sourceMask, uint32_t destinationMask)
{
    if (sourceMask == 0 || destinationMask == 0)
        return BlitChannel{0, 0, 0};
    const int shift = (31 - __builtin_clz(destinationMask)) - (31 - __builtin_clz(sourceMask));
    const int left = shift >= 1 ? shift : 0;
    const int right = shift >= 1 ? 0 : -shift;
    return BlitChannel{left, right, destinationMask & ((sourceMask >> right) << left)};
}

// Operation bits.
enum BlitOperation
{
    kBlitOpCopy = 0,
    kBlitOpScale = 1,
    kBlitOpConvert = 2,
    kBlitOpFilter = 4
};

struct BlitRow
{
    uint8_t* destination;
    const uint8_t* source; // for scaled blits the row under the current vertical position
    const uint8_t* nextSource; // bilinear: the row below, or the same row at the bottom
    int32_t count; // pixels to produce
    uint32_t xStart; // 16.16 source column of the first destination pixel
    int32_t xStep; // 16.16 increment per destination pixel
    uint32_t yFraction; // bilinear: 0 to 0xFFFF
    int32_t lastColumn; // bilinear: the last source column is its own right neighbour
};

struct BlitSetup;
typedef void (*BlitRoutine)(const BlitSetup& setup, const BlitRow& row);

struct BlitSetup
{
    BlitChannel red;
    BlitChannel green;
    BlitChannel blue;
    BlitChannel alpha;
    BlitChannel intensity;
    uint32_t fill; // ORed into every converted pixel
    PixelFormat destination;
    PixelFormat source;
    int32_t operation;
    BlitRoutine routine; // null when no routine applies
};

// Fills the set-up for an operation (1, 2, 3 or 5) and chooses the inner routine.
void PrepareBlit(BlitSetup& setup, const PixelFormat& destination, const PixelFormat& source, int operation);

// Grey-level weights of one byte value: trunc(i * 0.114), trunc(i * 0.587), trunc(i * 0.299).
struct LuminanceEntry
{
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t unused;
};

// The 256-entry table, built on first use.
const LuminanceEntry* GetLuminanceTable();

inline uint32_t Luminance(const LuminanceEntry* table, uint32_t red, uint32_t green, uint32_t blue)
{
    return table[red].red + table[green].green + table[blue].blue;
}

// Inner routines chosen by PrepareBlit.
BlitRoutine GetPointCopyRoutine(int bytesPerPixel);
BlitRoutine GetGenericConversionRoutine(int sourceBytes, int destinationBytes, bool intensityDestination, bool scaled);
BlitRoutine GetGenericBilinearRoutine(int bytesPerPixel, bool intensityLayout);
BlitRoutine GetConversionFastPath(StandardPixelFormat source, StandardPixelFormat destination, bool scaled);
BlitRoutine GetBilinearFastPath(StandardPixelFormat format);
