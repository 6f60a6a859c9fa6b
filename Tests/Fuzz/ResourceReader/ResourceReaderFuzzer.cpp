// Binary read of the resources refused at load when their data does not hold together: volume
// textures (sizes, format, data size and byte count), sprites (vertices and the indices naming
// them) and compute shaders (constant buffers, resources per kernel, bind points). The first
// byte picks the class. Whatever is read must serve the class's own calls and write back to
// bytes that read back to the same bytes; nothing may crash or read outside its arrays.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Fuzz/FuzzObjects.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
void Exercise(Texture3D& texture)
{
    for (int level = 0; level < texture.GetMipCount(); ++level)
    {
        const size_t count = size_t(std::max(1, texture.GetPixelWidth() >> level)) *
                             size_t(std::max(1, texture.GetPixelHeight() >> level)) *
                             size_t(std::max(1, texture.GetDepth() >> level));
        if (texture.GetImageData() == nullptr || count > (1u << 20))
            break;
        dynamic_array<ColorRGBAf> colors(count, kMemTempAlloc);
        if (texture.GetPixels(colors.data(), level))
            texture.SetPixels(int(count), colors.data(), level);
    }
    ImageBuffer small(3, 2, kTexFormatRGBA32);
    texture.CopyToImage(small, 0);
    texture.RebuildMipMaps();
}

void Exercise(Sprite& sprite)
{
    sprite.AwakeAfterLoad(kDefaultAwakeFromLoad);
    sprite.GetBounds();
    const SpriteRenderData data = sprite.GetDeviceRenderData();
    (void)data;
}

void Exercise(ComputeShader& shader)
{
    shader.AwakeAfterLoad(kDefaultAwakeFromLoad);
    FastPropertyName name;
    name.Init("speed");
    const float value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    shader.SetValueParam(name, sizeof(value), value);
    for (int kernel = 0; kernel < shader.GetKernelCount(); ++kernel)
    {
        shader.SetTexture(kernel, name, TextureID());
        shader.SetBuffer(kernel, name, 0);
        shader.Dispatch(kernel, 1, 1, 1);
    }
}

template<class T>
void RoundTrip(const dynamic_array<uint8_t>& bytes)
{
    T* const object = FuzzObjects::New<T>();
    FuzzObjects::Read(*object, bytes);
    Exercise(*object);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    FuzzObjects::Write(*object, written);
    T* const reread = FuzzObjects::New<T>();
    FuzzObjects::Read(*reread, written);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    FuzzObjects::Write(*reread, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        __builtin_trap();
    TAMSO_DELETE(reread, kMemBaseObject);
    TAMSO_DELETE(object, kMemBaseObject);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    switch (data[0] % 3)
    {
        case 0:
            RoundTrip<Texture3D>(bytes);
            break;
        case 1:
            RoundTrip<Sprite>(bytes);
            break;
        default:
            RoundTrip<ComputeShader>(bytes);
            break;
    }
    return 0;
}
