#pragma once

#include "Platform/Display/GLLayer.h"
#include "Runtime/Utilities/EngineString.h"

// Writes the next presented frame of the layers it watches to a PNG file when asked.
class ScreenshotWriter : public FrameSink
{
public:
    // The next frame goes to the path (replacing an earlier request).
    void Request(const char* path);
    bool IsRequested() const { return !m_Path.empty(); }
    // Whether the last request was written.
    bool LastWriteSucceeded() const { return m_Succeeded; }

    bool WantsFrame() const override { return IsRequested(); }
    void ReceiveFrame(const DrawableFrame& frame) override;

private:
    EngineString m_Path;
    bool m_Succeeded = false;
};
