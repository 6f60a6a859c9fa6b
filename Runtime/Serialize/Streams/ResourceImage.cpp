#include "Runtime/Serialize/Streams/ResourceImage.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Files/File.h"
#include "Runtime/Utilities/Log.h"

ResourceImage::ResourceImage(const char* path, bool streamed)
{
    if (streamed)
    {
        m_Path = path;
        return;
    }
    File file;
    if (!file.Open(path, kReadPermission))
        return;
    const int64_t size = file.GetSize();
    if (size <= 0)
        return;
    m_Size = static_cast<size_t>(size);
    m_Data = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemResource, m_Size, 16));
    const size_t read = file.Read(m_Data, m_Size);
    if (read != m_Size)
    {
        ErrorString("Resource image couldn't be loaded completely");
        std::memset(m_Data + read, 0, m_Size - read);
    }
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        TAMSO_FREE(kMemResource, m_Data);
}
