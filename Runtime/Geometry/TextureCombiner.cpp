/*
 * Splits a packed texture-stage word into operation, sources, operands and scale by shifting and
 * masking, with bit 15 choosing between the two layouts.
 */
#include "Runtime/Geometry/TextureCombiner.h"

namespace
{
constexpr uint32_t kThreeArgumentOperations[4] = {
    kCombinerLerp, kCombinerMultiplyAdd, kCombinerUnsupportedTernary, kCombinerMultiplySubtract};
}

void DecodeTextureCombiner(uint32_t word, uint32_t& operation, uint32_t sources[3], uint32_t operands[3],
                           uint32_t& scale, bool allowUnsupported)
{
    sources[0] = (word >> 16) & 0x3u;
    operands[0] = (word >> 18) & 0x3Fu;
    sources[1] = word & 0x3u;
    operands[1] = (word >> 2) & 0x3Fu;
    scale = word >> 24;

    if ((word & kCombinerThreeArgumentBit) == 0)
    {
        operation = (word >> 8) & 0xFFu;
        sources[2] = 0;
        operands[2] = 0;
        return;
    }

    sources[2] = (word >> 8) & 0x3u;
    // Bits 11-12 land on bits 1-2 and bit 0 is forced to alpha: with just bit 11 set the result is
    // 2 | 1 = 3, one-minus alpha.
    operands[2] = ((word >> 10) & 0x6u) | kCombinerOperandAlpha;
    operation = kThreeArgumentOperations[(word >> 13) & 0x3u];
    if (operation == kCombinerUnsupportedTernary && !allowUnsupported)
        operation = kCombinerLerp;
}
