#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "StandInGpuProgram.h"

namespace
{
using namespace ShaderScript;

ShaderKeywordSet Keywords(std::initializer_list<int> indices)
{
    ShaderKeywordSet set;
    for (int index : indices)
        set.Enable(index);
    return set;
}

// The variant, as the program holds it.
SubProgram* Add(Program& program, OwnedPtr<SubProgram, kMemShader> subProgram, const ShaderKeywordSet& keywords)
{
    // The pointer is taken before the move hands ownership to the program, and is good as long as
    // the program keeps the variant.
    SubProgram* const added = subProgram.get();
    program.AddSubProgram(std::move(subProgram), keywords.low, keywords.high);
    return added;
}

class ShaderPrograms : public testing::Test
{
protected:
    ~ShaderPrograms() override { GetActiveShaderKeywords() = ShaderKeywordSet(); }

    static void SetActive(const ShaderKeywordSet& keywords) { GetActiveShaderKeywords() = keywords; }
};

TEST_F(ShaderPrograms, MissingKeywordsCostSixteenTimesWhatMatchingOnesEarn)
{
    const int a = kKeywordDirectional;
    const int b = kKeywordShadowsOff;
    // Index 40 is bit 8 of the high word, so matching has to look at both words.
    const int high = 40;  // a keyword of the high word
    Program* const program = TAMSO_NEW(Program, kMemShader)(4);
    SubProgram* const none = Add(*program, MakeStandInSubProgram(true), Keywords({}));
    SubProgram* const aAndB = Add(*program, MakeStandInSubProgram(true), Keywords({a, b}));
    SubProgram* const onlyA = Add(*program, MakeStandInSubProgram(true), Keywords({a}));
    SubProgram* const aAndHigh = Add(*program, MakeStandInSubProgram(true), Keywords({a, high}));

    struct Case
    {
        ShaderKeywordSet active;
        SubProgram* chosen;
    };
    // With {a, high} active, {a, high} scores 2, {a} scores 1, the empty set 0 and {a, b} 1 - 16 =
    // -15. With {a, b, high} active, both two-keyword variants score 2 and the one added earlier
    // wins.
    const Case cases[] = {
        {Keywords({}), none},
        {Keywords({a}), onlyA},             // {A} scores 1, {A, B} 1 - 16
        {Keywords({a, b}), aAndB},
        {Keywords({a, b, high}), aAndB},    // ties keep the first
        {Keywords({a, high}), aAndHigh},
        {Keywords({kKeywordSpot}), none},   // active keywords no variant knows do not matter
    };
    for (const Case& test : cases)
    {
        SetActive(test.active);
        EXPECT_EQ(program->GetMatchingSubProgram(), test.chosen) << test.active.GetMask();
        // Asking again with the same keywords must give the same variant, and the next case then
        // checks that a changed set isn't answered from the previous result.
        EXPECT_EQ(program->GetMatchingSubProgram(), test.chosen) << "cached, " << test.active.GetMask();
    }
    EXPECT_TRUE(program->IsValid());
    // The program is reference-counted, and this gives up the reference that came with its
    // creation.
    program->Release();
}

TEST_F(ShaderPrograms, InvalidVariantsAreDroppedAndMarkTheProgram)
{
    Program* const program = TAMSO_NEW(Program, kMemShader)(2);
    EXPECT_FALSE(program->IsValid());
    EXPECT_EQ(program->GetMatchingSubProgram(), nullptr);
    program->AddSubProgram(nullptr, 0, 0);
    // A null variant isn't added, and a program without variants isn't valid.
    EXPECT_FALSE(program->IsValid());

    Add(*program, MakeStandInSubProgram(true), Keywords({}));
    EXPECT_TRUE(program->IsValid());
    Add(*program, MakeStandInSubProgram(false), Keywords({kKeywordSpot}));
    // One dropped variant makes the whole program invalid, although the supported one stays and is
    // still counted.
    EXPECT_FALSE(program->IsValid());
    EXPECT_EQ(program->GetSubProgramCount(), 1);

    // A device that runs no programs keeps every variant.
    program->AddSubProgram(MakeStandInSubProgram(false), 1, 0, true);
    // The true passed as the last argument keeps the unsupported variant, so the count rises from
    // 1 to 2.
    EXPECT_EQ(program->GetSubProgramCount(), 2);
    program->Release();
}

TEST_F(ShaderPrograms, SourceChannelsAndShadowKeywords)
{
    // The 2 is no upper limit, as a third variant is added below.
    Program* const program = TAMSO_NEW(Program, kMemShader)(2);
    Add(*program, MakeStandInSubProgram(true, 0x1), Keywords({kKeywordShadowsOff}));
    Add(*program, MakeStandInSubProgram(true, 0x6), Keywords({kKeywordDirectional}));
    // The channels of all variants are joined: 0x1 | 0x6 is 0x7, and 0x8 later makes it 0xF.
    EXPECT_EQ(program->GetSourceChannels(), 0x7);
    // The keyword for shadows being off doesn't count as using shadows.
    EXPECT_FALSE(program->UsesShadowKeywords());
    Add(*program, MakeStandInSubProgram(true, 0x8), Keywords({kKeywordShadowsScreen}));
    EXPECT_EQ(program->GetSourceChannels(), 0xF);
    EXPECT_TRUE(program->UsesShadowKeywords());
    program->Release();
}
}
