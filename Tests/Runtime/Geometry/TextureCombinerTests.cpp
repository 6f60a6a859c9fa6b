/*
 * Checks how a packed 32-bit combiner word is split into an operation, three sources, three
 * operands and a scale. Each test sends a word through Decode, which gathers the decoder's output
 * arguments into one struct, and compares the fields with expected values. The cases cover the
 * two-argument form, the form selected by kCombinerThreeArgumentBit, and the third operand.
 */
#include <gtest/gtest.h>

#include "Runtime/Geometry/TextureCombiner.h"

namespace
{
struct DecodedCombiner
{
    uint32_t operation, sources[3], operands[3], scale;
};

DecodedCombiner Decode(uint32_t word, bool allowUnsupported)
{
    // Left uninitialised, so the decoder has to write every field, including the third argument
    // that a two-argument word does not use.
    DecodedCombiner d;
    DecodeTextureCombiner(word, d.operation, d.sources, d.operands, d.scale, allowUnsupported);
    return d;
}
}

TEST(TextureCombiner, TwoArgumentWordUnpacksEveryField)
{
    // The top byte carries the scale: 0x01 here gives 1, and 0x04 in the next word gives 4.
    const DecodedCombiner texture = Decode(0x01010000u, false);
    EXPECT_EQ(kCombinerReplace, texture.operation);
    EXPECT_EQ(1u, texture.sources[0]);
    EXPECT_EQ(0u, texture.sources[1]);
    EXPECT_EQ(0u, texture.sources[2]);
    EXPECT_EQ(0u, texture.operands[0]);
    EXPECT_EQ(0u, texture.operands[1]);
    EXPECT_EQ(0u, texture.operands[2]);
    EXPECT_EQ(1u, texture.scale);

    // Modulate of the texture's one-minus-alpha by the primary colour's alpha, scale 4.
    const DecodedCombiner modulate = Decode(0x040D0107u, false);
    EXPECT_EQ(kCombinerModulate, modulate.operation);
    EXPECT_EQ(kCombinerSourceTexture, modulate.sources[0]);
    EXPECT_EQ(kCombinerOperandOneMinusAlpha, modulate.operands[0]);
    EXPECT_EQ(kCombinerSourcePrimaryColor, modulate.sources[1]);
    EXPECT_EQ(kCombinerOperandAlpha, modulate.operands[1]);
    EXPECT_EQ(4u, modulate.scale);
    EXPECT_EQ(0u, modulate.sources[2]);
    EXPECT_EQ(0u, modulate.operands[2]);
}

TEST(TextureCombiner, ThreeArgumentFormTakesItsOperationFromTheIndex)
{
    struct Case
    {
        uint32_t indexBits;
        bool allowUnsupported;
        uint32_t operation;
    };
    // Bits 13 and 14 form the index. Index 2 gives a plain lerp when allowUnsupported is false and
    // the ternary operation when it is true; index 3 gives the same operation either way.
    const Case cases[] = {
        {0u << 13, false, kCombinerLerp},
        {1u << 13, false, kCombinerMultiplyAdd},
        {2u << 13, false, kCombinerLerp},
        {2u << 13, true, kCombinerUnsupportedTernary},
        {3u << 13, false, kCombinerMultiplySubtract},
        {3u << 13, true, kCombinerMultiplySubtract},
    };
    for (const Case& c : cases)
    {
        const DecodedCombiner d = Decode(0x01000000u | kCombinerThreeArgumentBit | c.indexBits, c.allowUnsupported);
        EXPECT_EQ(c.operation, d.operation) << std::hex << c.indexBits;
    }
}

TEST(TextureCombiner, ThirdArgumentIsAlwaysAnAlphaOperand)
{
    // Source 2 from bits 8-9, operand bits 1-2 from bits 11-12; bit 10 is ignored.
    const DecodedCombiner constant = Decode(kCombinerThreeArgumentBit | 0x0200u, false);
    EXPECT_EQ(kCombinerLerp, constant.operation);
    EXPECT_EQ(kCombinerSourceConstant, constant.sources[2]);
    EXPECT_EQ(1u, constant.operands[2]);

    // The operand is 1 plus twice the two-bit field: 0x1000 sets bit 12, so the field is 2 and the
    // operand 5.
    EXPECT_EQ(3u, Decode(kCombinerThreeArgumentBit | 0x0800u, false).operands[2]);
    EXPECT_EQ(5u, Decode(kCombinerThreeArgumentBit | 0x1000u, false).operands[2]);
    EXPECT_EQ(7u, Decode(kCombinerThreeArgumentBit | 0x1800u, false).operands[2]);
    EXPECT_EQ(7u, Decode(kCombinerThreeArgumentBit | 0x1C00u, false).operands[2]);
    EXPECT_EQ(1u, Decode(kCombinerThreeArgumentBit | 0x0400u, false).operands[2]);
}
