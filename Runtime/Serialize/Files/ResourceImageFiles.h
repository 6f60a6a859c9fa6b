#pragma once

#include "Runtime/Serialize/Streams/ResourceImage.h"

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

    // The present images; they live as long as this object.
    const ResourceImageGroup& GetGroup() const { return m_Group; }

private:
    void Release();

    ResourceImageGroup m_Group;
};
