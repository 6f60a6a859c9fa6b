#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

// Messages about a serialized file are errors without a file name, line or context object.
inline void LogSerializedFileError(const char* message)
{
    LogStringToConsole(message, 0, "", 0, kError);
}

inline void LogSerializedFileError(const EngineString& message)
{
    LogSerializedFileError(message.c_str());
}
