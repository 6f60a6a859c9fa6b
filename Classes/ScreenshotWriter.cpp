#include "Platform/Display/ScreenshotWriter.h"

#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Utilities/Log.h"

void ScreenshotWriter::Request(const char* path)
{
    m_Path = path != nullptr ? path : "";
}

void ScreenshotWriter::ReceiveFrame(const ImageRef& frame)
{
    m_Succeeded = EncodeImageToPNGFile(frame, m_Path.c_str());
    if (!m_Succeeded)
        ErrorString(("Screenshot could not be written to " + m_Path).c_str());
    m_Path.clear();
}
