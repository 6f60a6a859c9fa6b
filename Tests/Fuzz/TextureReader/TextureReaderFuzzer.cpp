// Binary read of a 2D texture from arbitrary bytes (damaged sizes, formats, mip flags, image
// counts and byte counts): it must never crash or read outside its pixels, and whatever it kept
// must serve the pixel reads, the level copies, the mip rebuild, PNG encoding and a write that
// reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Fuzz/FuzzObjects.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
void Exercise(Texture2D& texture)
{
    // Without pixels the stored shape may be as large as a side allows; there is nothing to read.
    if (texture.GetRawImageData() == nullptr)
        return;
    texture.GetPixel(0, 1, 1);
    texture.GetPixelBilinear(0, 0.3f, 0.7f);
    for (int level = 0; level < texture.CountMipmaps(); ++level)
    {
        const int width = CalculateMipLevelSide(texture.GetPixelWidth(), level);
        const int height = CalculateMipLevelSide(texture.GetPixelHeight(), level);
        dynamic_array<ColorRGBA32> colors(static_cast<size_t>(width) * height, kMemTempAlloc);
        texture.GetPixels32(level, colors.data());
    }
    ImageBuffer small(5, 3, kTexFormatRGBA32);
    texture.CopyToImage(small, 0);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    texture.EncodeToPNG(png);
    texture.RebuildMipMaps();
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

    Texture2D* const texture = FuzzObjects::New<Texture2D>();
    FuzzObjects::Read(*texture, bytes);
    Exercise(*texture);

    dynamic_array<uint8_t> written(kMemTempAlloc);
    FuzzObjects::Write(*texture, written);
    Texture2D* const reread = FuzzObjects::New<Texture2D>();
    FuzzObjects::Read(*reread, written);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    FuzzObjects::Write(*reread, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        __builtin_trap();

    TAMSO_DELETE(reread, kMemBaseObject);
    TAMSO_DELETE(texture, kMemBaseObject);
    return 0;
}
