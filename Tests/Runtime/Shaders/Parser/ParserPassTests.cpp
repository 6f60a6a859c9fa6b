/*
 * Checks the pass nodes that parsing leaves in a subshader, and the ownership of what hangs on
 * them. The parsed nodes stand in source order behind a common base, and the type tag is tested
 * before a node is cast to its own kind. The second test needs no parser: it builds a node by
 * hand, to show that the state is copied and that deletion through the base reaches the programs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/Parser/ParserPass.h"
#include "ShaderScriptTestSupport.h"

namespace
{
using namespace ShaderScript;

class ParserPasses : public ShaderScriptTest::ParserFixture
{
};

TEST_F(ParserPasses, KindsOfPassNodes)
{
    const ParserSubShader& subShader = ParseSubShader(
        "Tags { \"Queue\" = \"Overlay\" } LOD 300 Name \"outer\" Pass { }\n"
        "UsePass \"Foo/BAR\"\n"
        "GrabPass { Name \"grab\" \"_GrabTexture\" Tags { \"LightMode\" = \"Always\" } Tags { \"LightMode\" = \"Vertex\" } }\n"
        "GrabPass { }\n"
        "Pass { Program \"vp\" { } Program \"fp\" { } }");
    ASSERT_EQ(subShader.passes.size(), 5u);

    ASSERT_EQ(subShader.passes[0]->type, kParserPassNormal);
    const ParserPass& plain = static_cast<const ParserPass&>(*subShader.passes[0]);
    // Name, LOD and tags written before the pass at subshader level reach it, with the name in
    // upper case.
    EXPECT_STREQ(plain.state.name.c_str(), "OUTER");
    EXPECT_EQ(plain.state.lod, 300);
    EXPECT_EQ(plain.state.tags, subShader.tags);
    EXPECT_TRUE(plain.stages.empty());
    for (const ParserOwned<ParserProgram>& program : plain.programs)
        EXPECT_EQ(program, nullptr);

    ASSERT_EQ(subShader.passes[1]->type, kParserPassUse);
    EXPECT_STREQ(static_cast<const ParserUsePass&>(*subShader.passes[1]).passName.c_str(), "Foo/BAR");

    ASSERT_EQ(subShader.passes[2]->type, kParserPassGrab);
    const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(*subShader.passes[2]);
    EXPECT_STREQ(grab.name.c_str(), "GRAB");
    EXPECT_STREQ(grab.textureName.c_str(), "_GrabTexture");
    // Both Tags blocks set LightMode and the first one wins, so "Vertex" is ignored. The
    // subshader's Queue tag is not taken over either, or there would be two entries.
    ASSERT_EQ(grab.tags.size(), 1u);
    EXPECT_EQ(grab.tags.at(GetShaderTagID("LightMode")), GetShaderTagID("Always"));

    // An empty grab pass does not inherit the outer name, unlike a plain pass.
    const ParserGrabPass& empty = static_cast<const ParserGrabPass&>(*subShader.passes[3]);
    EXPECT_TRUE(empty.name.empty());
    EXPECT_TRUE(empty.textureName.empty());
    EXPECT_TRUE(empty.tags.empty());

    const ParserPass& programs = static_cast<const ParserPass&>(*subShader.passes[4]);
    // Slot 0 belongs to neither "vp" nor "fp". An empty program block still makes a program node.
    EXPECT_EQ(programs.programs[0], nullptr);
    EXPECT_NE(programs.programs[kParserProgramVertex], nullptr);
    EXPECT_NE(programs.programs[kParserProgramFragment], nullptr);
    for (int kind = kParserProgramGeometry; kind < kParserProgramKindCount; ++kind)
        EXPECT_EQ(programs.programs[kind], nullptr);
}

TEST(ParserPass, CopiesTheStateAndOwnsItsPrograms)
{
    ParserShaderState state;
    state.name = "P";
    state.tags[1] = 2;
    state.channels.source[3] = 1;
    ParserBasePass* const node = TAMSO_NEW(ParserPass, kMemShader)(state);
    ParserPass& pass = static_cast<ParserPass&>(*node);
    // Changed after construction, so the checks below fail if the node merely referred to this
    // state.
    state.name = "changed";
    EXPECT_EQ(pass.type, kParserPassNormal);
    EXPECT_STREQ(pass.state.name.c_str(), "P");
    EXPECT_EQ(pass.state.tags.at(1), 2);
    EXPECT_EQ(pass.state.channels.source[3], 1);

    // The pass owns its programs, and each program owns its subprograms.
    pass.programs[kParserProgramVertex] = TAMSO_NEW_OWNED(ParserProgram, kMemShader)();
    pass.programs[kParserProgramVertex]->subPrograms.push_back(TAMSO_NEW_OWNED(ParserSubProgram, kMemShader)());
    // Deleting through the base deletes the programs and their subprograms (checked by the leak check).
    TAMSO_DELETE(node, kMemShader);
}
}
