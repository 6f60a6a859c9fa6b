#pragma once

#include <cstdint>

// One fixed-function texture stage packs how it combines its inputs into a 32-bit word:
//   bits 0-1 source and 2-7 operand of argument 1, bits 16-17 source and 18-23 operand of
//   argument 0, bits 24-31 the scale; with bit 15 clear bits 8-15 hold the operation code,
//   with bit 15 set bits 8-9 hold argument 2's source, bits 11-12 its operand (always an alpha
//   operand) and bits 13-14 the three-argument operation index.

enum TextureCombinerSource
{
    kCombinerSourcePrevious = 0,
    kCombinerSourceTexture = 1,
    kCombinerSourceConstant = 2,
    kCombinerSourcePrimaryColor = 3
};

// Bit 0 selects alpha, bit 1 one-minus.
enum TextureCombinerOperand
{
    kCombinerOperandColor = 0,
    kCombinerOperandAlpha = 1,
    kCombinerOperandOneMinusColor = 2,
    kCombinerOperandOneMinusAlpha = 3
};

enum TextureCombinerOperation
{
    kCombinerReplace = 0,          // a0
    kCombinerModulate = 1,         // a0 * a1
    kCombinerAdd = 2,              // a0 + a1
    kCombinerAddSigned = 3,        // a0 + a1 - 0.5
    kCombinerSubtract = 4,         // a0 - a1
    kCombinerLerp = 5,             // a0 * t + a1 * (1 - t), t = alpha of a2
    kCombinerDot3 = 6,             // 4 * dot(a0 - 0.5, a1 - 0.5) into the colour channels
    kCombinerDot3RGBA = 7,         // the same into all four channels
    kCombinerMultiplyAdd = 8,      // a0 * a2 + a1
    kCombinerMultiplySubtract = 9, // a0 * a2 - a1
    kCombinerUnsupportedTernary = 10
};

enum : uint32_t { kCombinerThreeArgumentBit = 0x8000u };

// Unpacks a combiner word. Index 2 of the three-argument form decodes to the unsupported code
// only when allowUnsupported is set, to interpolation otherwise.
void DecodeTextureCombiner(uint32_t word, uint32_t& operation, uint32_t sources[3], uint32_t operands[3],
                           uint32_t& scale, bool allowUnsupported);
