/*
 * Holds the one shared copy of the platform settings, defaults until set.
 */
#include "Platform/AudioKit/PlatformAudio.h"

namespace AudioKit
{
namespace
{
constinit PlatformAudio s_Platform;
}

void SetPlatformAudio(const PlatformAudio& platform)
{
    s_Platform = platform;
}

const PlatformAudio& GetPlatformAudio()
{
    return s_Platform;
}
}
