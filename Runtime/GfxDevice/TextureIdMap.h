#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The process-wide map from texture ID to GL texture name, shared by the device, its render
// surfaces and the video textures. Main thread only.
namespace TextureIdMap
{
// Creates the map when it does not exist yet; Release frees it.
void Initialize();
void Release();

// False when the ID is not mapped (or the map does not exist).
bool Find(TextureID texture, uint32_t& glName);
// Maps the ID, replacing an earlier name.
void Insert(TextureID texture, uint32_t glName);
void Erase(TextureID texture);
}
