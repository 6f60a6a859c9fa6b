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

// One companion data file. An image held in memory is read whole at construction (memory label
// Resource, 16-byte aligned) and keeps an empty path; a streamed image keeps only its path.
class ResourceImage
{
public:
    ResourceImage(const char* path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const EngineString& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    EngineString m_Path;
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
