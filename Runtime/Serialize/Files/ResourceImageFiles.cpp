#include "Runtime/Serialize/Files/ResourceImageFiles.h"

#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"

ResourceImageFiles::~ResourceImageFiles()
{
    Release();
}

ResourceImageFiles::ResourceImageFiles(ResourceImageFiles&& other) noexcept : m_Group(std::exchange(other.m_Group, {}))
{
}

ResourceImageFiles& ResourceImageFiles::operator=(ResourceImageFiles&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Group = std::exchange(other.m_Group, {});
    }
    return *this;
}

void ResourceImageFiles::Release()
{
    for (ResourceImage*& image : m_Group.images)
    {
        TAMSO_DELETE(image, kMemResource);
        image = nullptr;
    }
}

void ResourceImageFiles::LoadCompanions(const char* serializedFilePath)
{
    Release();
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        const EngineString path = AppendPathNameExtension(serializedFilePath, kResourceImageExtensions[i]);
        if (FileExists(path))
            m_Group.images[i] = TAMSO_NEW(ResourceImage, kMemResource)(path.c_str(), i == kResourceImageStreamed);
    }
}
