#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// The companion data files of a serialized file, by index.
enum ResourceImageIndex
{
    kResourceImageGfx = 0,      // "resG", held in memory
    kResourceImageMain = 1,     // "res", held in memory
    kResourceImageStreamed = 2, // "resS", streamed later from its path
    kResourceImageCount = 3
};

// The extension each image adds to its serialized file's path.
inline constexpr const char* kResourceImageExtensions[kResourceImageCount] = {"resG", "res", "resS"};

// One companion data file. Its owner keeps the bytes alive while readers use them; a streamed
// image has no data, only its path.
struct ResourceImage
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    EngineString path;
};

// The images of one serialized file; null where a file has none.
struct ResourceImageGroup
{
    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
};

// Where a field's bytes lie in the active image, for data streamed from the file later.
struct ResourceImageInfo
{
    size_t offset = 0;
    size_t size = 0;
    EngineString path;
};
