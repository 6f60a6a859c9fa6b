#pragma once

#include "Runtime/Serialize/ResourceImage.h"

// The companion files of one serialized file on disk, owned together: "resG" and "res" are read
// whole into memory, "resS" is kept by its path for streaming.
class ResourceImageFiles
{
public:
    ResourceImageFiles() = default;
    ~ResourceImageFiles();
    ResourceImageFiles(ResourceImageFiles&& other) noexcept;
    ResourceImageFiles& operator=(ResourceImageFiles&& other) noexcept;
    ResourceImageFiles(const ResourceImageFiles&) = delete;
    ResourceImageFiles& operator=(const ResourceImageFiles&) = delete;

    // Takes each companion that exists at the serialized file's path + "." + its extension.
    void LoadCompanions(const char* serializedFilePath);

    bool Has(ResourceImageIndex index) const { return m_Present[index]; }
    // The present images; the pointers stay valid while this object lives and is not moved.
    ResourceImageGroup GetGroup();

private:
    void Release();
    void Swap(ResourceImageFiles& other) noexcept;

    ResourceImage m_Images[kResourceImageCount];
    bool m_Present[kResourceImageCount] = {false, false, false};
};
