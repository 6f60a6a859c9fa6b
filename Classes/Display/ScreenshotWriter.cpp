/*
 * Writes a received frame as a PNG file to the path requested beforehand, and remembers whether
 * that worked.
 */
#include "Classes/Display/ScreenshotWriter.h"

#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"

void ScreenshotWriter::Request(const char* path)
{
    m_Path = path != nullptr ? path : "";
}

void ScreenshotWriter::ReceiveFrame(const DrawableFrame& frame)
{
    const ImageRef image(kTexFormatRGBA32, frame.width, frame.height, static_cast<int>(frame.GetRowBytes()),
                         const_cast<uint8_t*>(frame.pixels));
    m_Succeeded = EncodeImageToPNGFile(image, m_Path.c_str());
    if (!m_Succeeded)
        ErrorString(("Screenshot could not be written to " + m_Path).c_str());
    // Forgotten after a failure as well, but not before the error text has used it.
    m_Path.clear();
}
