#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// A script's request for a PNG file of the next rendered frame: the file in the documents
// folder and the size factor. The request is only recorded here; a later one replaces it. Main
// thread only.
struct ScreenshotRequest
{
    EngineString path;
    int superSize = 0;
};

// Records the documents folder joined with the file name and the factor clamped to 0..16. A
// name that is empty, absolute or climbs out with "..", and any name while there is no
// documents folder, is refused with an error and nothing is recorded.
bool RequestScreenshot(std::string_view fileName, int superSize);
bool IsScreenshotPending();
// The pending request; an empty path when there is none.
const ScreenshotRequest& GetPendingScreenshot();
void ClearPendingScreenshot();
