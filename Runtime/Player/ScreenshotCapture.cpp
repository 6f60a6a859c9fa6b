#include "Runtime/Player/ScreenshotCapture.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Player/PlayerSubsystems.h"
#include "Runtime/Loading/Services/ScreenshotRequest.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
constexpr int kCaptureAnisotropy = 16;

// An RGBA32 image the size of a window, or of a window times the size factor: sizes are
// computed in 64 bits, and an image that cannot be allocated is none.
struct CapturedImage
{
    OwnedBlock<uint8_t> pixels;
    int width = 0;
    int height = 0;

    bool Allocate(int64_t w, int64_t h)
    {
        const uint64_t bytes = uint64_t(w) * uint64_t(h) * 4u;
        if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX || bytes > SIZE_MAX / 2)
            return false;
        pixels = TAMSO_MALLOC_OWNED_NULL(uint8_t, kMemTexture, size_t(bytes), 16);
        width = int(w);
        height = int(h);
        return pixels != nullptr;
    }
    void Free() { pixels.reset(); }
};

struct ScreenshotJob
{
    EngineString path;
    CapturedImage image;
};

// The writer and the job it owns while it runs.
struct ScreenshotWriter
{
    Thread thread;
    ScreenshotJob job;
};

ScreenshotWriter& GetWriter()
{
    static ScreenshotWriter s_Writer;
    return s_Writer;
}

// Converts the job's image to RGB24, top row first, and stores it as a PNG file.
void* WriteScreenshot(void* data)
{
    ScreenshotJob& job = *static_cast<ScreenshotJob*>(data);
    const int width = job.image.width;
    const int height = job.image.height;
    const size_t rowBytes = size_t(width) * 3u;
    bool stored = false;
    if (const OwnedBlock<uint8_t> rgb = TAMSO_MALLOC_OWNED_NULL(uint8_t, kMemTexture, rowBytes * size_t(height), 16))
    {
        // The read-back rows run from the bottom up, as the encoder expects them.
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* source = job.image.pixels.get() + size_t(y) * size_t(width) * 4u;
            uint8_t* destination = rgb.get() + size_t(y) * rowBytes;
            for (int x = 0; x < width; ++x, source += 4, destination += 3)
                std::memcpy(destination, source, 3);
        }
        stored = EncodeImageToPNGFile(ImageRef(kTexFormatRGB24, width, height, int(rowBytes), rgb.get()), job.path.c_str());
    }
    if (!stored)
        ErrorString("Failed to store screen shot");
    job.image.Free();
    job.path.clear();
    return nullptr;
}

struct SavedCamera
{
    int instanceID;
    Rectf viewport;
};

struct SavedMipBias
{
    int instanceID;
    float bias;
};

// Moves the camera's projection by a fraction of a pixel: the tile (row, column) of a picture
// s times the window's size.
void ShiftProjectionForTile(Camera& camera, int row, int column, int factor)
{
    camera.ResetProjectionMatrix();
    Matrix4x4f projection = camera.GetProjectionMatrix();
    const Rectf pixels = camera.GetPixelRect();
    const float dx = (float(column) / float(factor) - 0.5f) / (pixels.width / 2.0f);
    const float dy = (float(row) / float(factor) - 0.5f) / (pixels.height / 2.0f);
    if (camera.GetOrthographic())
    {
        projection.Get(0, 3) -= dx;
        projection.Get(1, 3) -= dy;
    }
    else
    {
        projection.Get(0, 2) += dx;
        projection.Get(1, 2) += dy;
    }
    camera.SetProjectionMatrix(projection);
}

// Renders every camera once per tile of an s x s grid, each time shifted by a fraction of a pixel,
// and interleaves the tiles pixel by pixel into one image, with detailed mip levels and full
// anisotropy meanwhile.
bool CaptureTiles(GfxDevice& device, RenderManager& manager, const RectInt& window, int factor, CapturedImage& image)
{
    CapturedImage tile;
    if (!image.Allocate(int64_t(window.width) * factor, int64_t(window.height) * factor) ||
        !tile.Allocate(window.width, window.height))
    {
        tile.Free();
        return false;
    }
    dynamic_array<SavedCamera> cameras(kMemTempAlloc);
    for (const int cameraID : manager.GetOnscreenCameras())
        if (const Camera* const camera = dynamic_cast<Camera*>(Object::IDToPointer(cameraID)))
            cameras.push_back({cameraID, camera->GetNormalizedViewportRect()});
    dynamic_array<SavedMipBias> biases(kMemTempAlloc);
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(Texture), &textures, 0);
    const float biasChange = -1.0f - std::log2(float(factor));
    for (Object* const object : textures)
    {
        Texture& texture = static_cast<Texture&>(*object);
        const float bias = texture.GetSettings().m_MipBias;
        biases.push_back({texture.GetInstanceID(), bias});
        if (texture.UsesMipMaps())
            texture.SetMipMapBias(bias + biasChange);
    }
    int minAniso = 0;
    int maxAniso = 0;
    GetUserAnisoLimits(minAniso, maxAniso);
    SetUserAnisoLimits(kCaptureAnisotropy, kCaptureAnisotropy);

    bool captured = true;
    for (int row = 0; row < factor && captured; ++row)
    {
        for (int column = 0; column < factor && captured; ++column)
        {
            for (const SavedCamera& saved : cameras)
                if (Camera* const camera = dynamic_cast<Camera*>(Object::IDToPointer(saved.instanceID)))
                    ShiftProjectionForTile(*camera, row, column, factor);
            manager.RenderCameras();
            PlayerSubsystems::RepaintGUI();
            captured = device.CaptureScreenshot(window.x, window.y, window.width, window.height, tile.pixels.get());
            for (int y = 0; y < window.height && captured; ++y)
                for (int x = 0; x < window.width; ++x)
                    std::memcpy(image.pixels.get() + (size_t(y * factor + row) * size_t(image.width) + size_t(x * factor + column)) * 4u,
                                tile.pixels.get() + (size_t(y) * size_t(window.width) + size_t(x)) * 4u, 4);
        }
    }

    SetUserAnisoLimits(minAniso, maxAniso);
    for (const SavedMipBias& saved : biases)
        if (Texture* const texture = dynamic_cast<Texture*>(Object::IDToPointer(saved.instanceID)))
            texture->SetMipMapBias(saved.bias);
    for (const SavedCamera& saved : cameras)
        if (Camera* const camera = dynamic_cast<Camera*>(Object::IDToPointer(saved.instanceID)))
        {
            camera->SetNormalizedViewportRect(saved.viewport);
            camera->ResetProjectionMatrix();
        }
    tile.Free();
    if (!captured)
        image.Free();
    return captured;
}
}

void CaptureScreenshotNow()
{
    if (!IsScreenshotPending())
        return;
    const ScreenshotRequest request = GetPendingScreenshot();
    RenderManager* const manager = GetRenderManagerPtr();
    CapturedImage image;
    if (manager != nullptr && IsGfxDeviceAvailable())
    {
        GfxDevice& device = GetGfxDevice();
        const RectInt window = RectfToRectInt(manager->GetWindowRect());
        if (request.superSize < 2)
        {
            if (image.Allocate(window.width, window.height) &&
                !device.CaptureScreenshot(window.x, window.y, window.width, window.height, image.pixels.get()))
                image.Free();
        }
        else
            CaptureTiles(device, *manager, window, request.superSize, image);
    }
    if (image.pixels != nullptr)
    {
        ScreenshotWriter& writer = GetWriter();
        writer.thread.WaitForExit();
        writer.job.path = request.path;
        writer.job.image = std::move(image);
        writer.thread.Run(&WriteScreenshot, &writer.job);
    }
    else
        ErrorString("Failed to capture screen shot");
    ClearPendingScreenshot();
}

void WaitForScreenshotWriter()
{
    GetWriter().thread.WaitForExit();
}
