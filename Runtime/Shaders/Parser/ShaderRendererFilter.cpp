/*
 * Decides by a case-sensitive substring search whether a program variant belongs to another
 * renderer.
 */
#include "Runtime/Shaders/Parser/ShaderRendererFilter.h"

#include <cstring>

namespace
{
// The text each renderer code looks for, by code; null where no text decides.
const char* const kRendererPlatformText[] = {
    "opengl", "d3d9", "d3d11", "ps3", nullptr, nullptr, "xbox360", nullptr, "gles ", "flash", "glesdesktop ",
};
const int kRendererCount = sizeof(kRendererPlatformText) / sizeof(kRendererPlatformText[0]);
const int kRendererWithoutVariants = 5;
}

bool IsSubProgramForOtherRenderer(int renderer, const char* platformString)
{
    if (platformString == nullptr)
        return false;
    // Must precede the table test: entry 5 is null, which would give false instead of true.
    if (renderer == kRendererWithoutVariants)
        return true;
    // The range is tested first, so the table is never indexed outside its bounds.
    if (renderer < 0 || renderer >= kRendererCount || kRendererPlatformText[renderer] == nullptr)
        return false;
    return std::strstr(platformString, kRendererPlatformText[renderer]) == nullptr;
}
