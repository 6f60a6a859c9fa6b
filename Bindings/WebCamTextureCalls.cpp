/*
 * Makes camera textures for scripts, lists the cameras and copies pixels out of the current frame.
 * The pixel calls share one path: SnapshotImage copies the whole frame into a temporary 32-bit
 * image, and the result is read from that copy. Reading a block is therefore much cheaper than
 * reading its pixels one by one. The single-pixel and block calls first ask CanReadPixels, while
 * GetWebCamTexturePixels32 goes by the array's length and the presence of a frame.
 */
#include "Bindings/WebCamTextureCalls.h"

#include <cstdio>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/WebCamDevices.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Logs why the pixels cannot be read; false then.
bool CanReadPixels(const WebCamTexture& texture)
{
    if (!texture.IsCaptureRunning())
    {
        ErrorStringObject("Cannot get pixels when webcam is not running", &texture);
        return false;
    }
    if (!texture.IsReadable())
    {
        ErrorStringObject("Cannot get pixels when webcam is non-readable", &texture);
        return false;
    }
    return true;
}

// The frame at the video size as 32-bit RGBA; empty before the first frame.
void SnapshotImage(const WebCamTexture& texture, ImageBuffer& image)
{
    // Without a frame the image stays as it was passed in. Callers hand over a new ImageBuffer and
    // take null image data as the sign that there is no frame.
    if (texture.GetImageBuffer() == nullptr)
        return;
    // Reinit gives the image its size and format, so it has to precede the copy into it.
    image.Reinit(texture.GetPixelWidth(), texture.GetPixelHeight(), kTexFormatRGBA32, true);
    texture.CopyToImage(image, 0);
}
}

void CreateWebCamTextureForScript(const ScriptingObjectArg<WebCamTexture>& wrapper, const ScriptingStringArg& device,
                                  int requestedWidth, int requestedHeight, int requestedFPS)
{
    WebCamTexture& texture =
        *static_cast<WebCamTexture*>(Object::Produce(ClassID(WebCamTexture), 0, kMemBaseObject, kCreateObjectDefault));
    texture.Reset();
    // The managed object is bound before the texture wakes. The requested values go in last, after
    // Reset, so that they are what remains.
    BindScriptingWrapper(wrapper.GetWrapper(), &texture);
    texture.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture.SetRequestedWidth(requestedWidth);
    texture.SetRequestedHeight(requestedHeight);
    texture.SetRequestedFPS(static_cast<float>(requestedFPS));
    texture.SetDeviceName(device.c_str());
}

EngineString GetWebCamTextureDeviceName(const WebCamTexture& texture)
{
    if (!texture.GetDeviceName().empty())
        return texture.GetDeviceName();
    // The cameras are listed only when no name is stored, and the name found is not kept, so a
    // later call can answer differently once the device list changes.
    std::vector<WebCamDeviceInfo> devices;
    EnumerateWebCamDevices(devices);
    return devices.empty() ? EngineString("no camera available.") : devices[0].name;
}

ScriptingArrayPtr GetWebCamDevicesForScript()
{
    std::vector<WebCamDeviceInfo> devices;
    EnumerateWebCamDevices(devices);
    // Without cameras this is an array of length 0, not null.
    const ScriptingArrayPtr array =
        CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "WebCamDevice"), static_cast<int>(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i)
    {
        ScriptingWebCamDevice& entry = GetScriptingArrayElements<ScriptingWebCamDevice>(array)[i];
        // The name is a managed reference inside an array element and goes through
        // StoreScriptingReference; the flags are a plain int and are simply assigned.
        StoreScriptingReference(entry.name, reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(devices[i].name.c_str())));
        entry.flags = devices[i].flags;
    }
    return array;
}

ColorRGBAf GetWebCamTexturePixel(const WebCamTexture& texture, int x, int y)
{
    if (!CanReadPixels(texture))
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    ImageBuffer image;
    SnapshotImage(texture, image);
    if (image.GetImageData() == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    // Wrap mode 0 turns clamping off and any other mode turns it on. x and y are not range-checked
    // here, so the flag goes along with them to GetPixel32FromImage.
    const bool clamp = texture.GetSettings().m_WrapMode != 0;
    const ColorRGBA32 pixel = GetPixel32FromImage(image.GetImageData(), image.GetWidth(), image.GetHeight(), image.GetFormat(), clamp, x, y);
    // Bytes 0 to 255 become 0 to 1: 255 gives 1.0 and 51 gives 0.2.
    return ColorRGBAf(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f);
}

ScriptingArrayPtr GetWebCamTexturePixels(const WebCamTexture& texture, int x, int y, int blockWidth, int blockHeight)
{
    // Both sides must be positive before they are multiplied: -2 and -3 would otherwise give a
    // count of 6.
    const int count = blockWidth > 0 && blockHeight > 0 ? blockWidth * blockHeight : 0;
    const ScriptingArrayPtr array = CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "Color"), count);
    if (count == 0 || !CanReadPixels(texture))
        return array;
    ImageBuffer image;
    SnapshotImage(texture, image);
    // Subtracting x, already known not to be negative, avoids the overflow that x + blockWidth
    // could have. In an image 640 wide, x = 600 accepts a blockWidth of 40 and refuses 41. A
    // missing first frame ends in this error too.
    if (image.GetImageData() == nullptr || x < 0 || y < 0 || blockWidth > image.GetWidth() - x || blockHeight > image.GetHeight() - y)
    {
        ErrorStringObject("The requested block does not lie inside the webcam image", &texture);
        return array;
    }
    GetPixelsFromImage(image.GetImageData(), image.GetWidth(), image.GetHeight(), image.GetFormat(), x, y, blockWidth, blockHeight,
                       GetScriptingArrayElements<ColorRGBAf>(array));
    return array;
}

ScriptingArrayPtr GetWebCamTexturePixels32(const WebCamTexture& texture, ScriptingArrayPtr colors)
{
    const int width = texture.GetPixelWidth();
    const int height = texture.GetPixelHeight();
    // The lengths must be equal; a longer array is refused as well, because the image is written
    // over the whole of it.
    if (colors != nullptr && GetScriptingArraySize(colors) != width * height)
    {
        char message[160];
        std::snprintf(message, sizeof(message), "Input color array length needs to match width * height, but %d != %d * %d",
                      GetScriptingArraySize(colors), width, height);
        ErrorStringObject(message, &texture);
        return nullptr;
    }
    if (colors == nullptr)
        colors = CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "Color32"), width * height);
    ImageBuffer image;
    SnapshotImage(texture, image);
    // The destination has room for exactly width * height colours, so an image of another size is
    // not copied. The array is then returned as it is: a given one keeps its old contents and a
    // new one stays zeroed.
    if (image.GetImageData() != nullptr && image.GetWidth() == width && image.GetHeight() == height)
    {
        // Wraps the managed array's own memory, so the blit writes straight into it. Rows follow
        // each other without padding: a width of 640 gives 2560 bytes a row.
        ImageRef destination(kTexFormatRGBA32, width, height, width * 4, GetScriptingArrayElements<ColorRGBA32>(colors));
        BlitImage(destination, image, 0);
    }
    return colors;
}
