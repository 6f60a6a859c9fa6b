/*
 * Loads, hands out and frees the companion data files that lie beside a serialized file.
 * LoadCompanions first drops what is held, then probes one path per image index and records
 * presence apart from the bytes, so an image can be present and still have null data. Destruction,
 * move assignment and reloading all free the buffers through Release.
 */
#include "Runtime/Serialize/ResourceImageFiles.h"

#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"

ResourceImageFiles::~ResourceImageFiles()
{
    Release();
}

ResourceImageFiles::ResourceImageFiles(ResourceImageFiles&& other) noexcept
{
    // This object's members still have their defaults here, so the swap leaves the other object
    // empty.
    Swap(other);
}

ResourceImageFiles& ResourceImageFiles::operator=(ResourceImageFiles&& other) noexcept
{
    if (this != &other)
    {
        // Freed before the swap, so the source is left empty instead of holding this object's old
        // buffers.
        Release();
        Swap(other);
    }
    return *this;
}

void ResourceImageFiles::Swap(ResourceImageFiles& other) noexcept
{
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        std::swap(m_Images[i].data, other.m_Images[i].data);
        std::swap(m_Images[i].size, other.m_Images[i].size);
        m_Images[i].path.swap(other.m_Images[i].path);
        std::swap(m_Present[i], other.m_Present[i]);
    }
}

void ResourceImageFiles::Release()
{
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        TAMSO_FREE(kMemResource, const_cast<uint8_t*>(m_Images[i].data));
        // The reset drops the freed pointer, so a second Release finds no old buffer.
        m_Images[i] = ResourceImage();
        m_Present[i] = false;
    }
}

void ResourceImageFiles::LoadCompanions(const char* serializedFilePath)
{
    Release();
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        const EngineString path = AppendPathNameExtension(serializedFilePath, kResourceImageExtensions[i]);
        if (!FileExists(path))
            continue;
        // Set before the read: GetGroup then gives a non-null image even when its bytes could not
        // be loaded.
        m_Present[i] = true;
        if (i == kResourceImageStreamed)
        {
            m_Images[i].path = path;
            continue;
        }
        // An image that cannot be read stays empty; an object that needs it reports that.
        const int64_t length = GetFileLength(path);
        if (length <= 0)
            continue;
        uint8_t* data = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemResource, static_cast<size_t>(length), 16));
        if (!ReadFromFile(path, data, static_cast<size_t>(length)))
        {
            // The image does not own the buffer yet, so Release would never free it.
            TAMSO_FREE(kMemResource, data);
            continue;
        }
        m_Images[i].data = data;
        m_Images[i].size = static_cast<size_t>(length);
    }
}

ResourceImageGroup ResourceImageFiles::GetGroup()
{
    ResourceImageGroup group;
    for (int i = 0; i < kResourceImageCount; ++i)
        group.images[i] = m_Present[i] ? &m_Images[i] : nullptr;
    return group;
}
