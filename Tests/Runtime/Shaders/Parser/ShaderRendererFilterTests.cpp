/*
 * Checks, row by row, whether a renderer number and a platform string belong together. The string
 * has to hold the renderer's word with matching case.
 */
#include <gtest/gtest.h>

#include "Runtime/Shaders/Parser/ShaderRendererFilter.h"

namespace
{
TEST(ShaderRendererFilter, PlatformStringMustNameTheRenderer)
{
    struct Case
    {
        int renderer;
        const char* platform;
        bool other;
    };
    // For renderer 8, "opengl gles " counts as its own because "gles " occurs inside it, while
    // "glesdesktop " lacks that word with its space.
    const Case cases[] = {
        {8, "gles ", false},          {8, "glesdesktop ", true},  {8, "opengl gles ", false},
        {10, "glesdesktop ", false},  {10, "gles ", true},        {0, "opengl", false},
        {0, "d3d9", true},            {1, "d3d9", false},         {2, "d3d9", true},
        {3, "ps3", false},            {6, "xbox360", false},      {9, "flash", false},
        {9, "FLASH", true},           {5, "gles ", true},         {4, "anything", false},
        {7, "anything", false},       {11, "anything", false},    {-1, "anything", false},
        {8, nullptr, false},          {5, nullptr, false},
    };
    for (const Case& test : cases)
    {
        // A null string is printed as "(none)".
        EXPECT_EQ(IsSubProgramForOtherRenderer(test.renderer, test.platform), test.other)
            << test.renderer << " " << (test.platform != nullptr ? test.platform : "(none)");
    }
}
}
