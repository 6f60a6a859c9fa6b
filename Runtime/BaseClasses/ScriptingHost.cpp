#include "Runtime/BaseClasses/ScriptingHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Utilities/Log.h"

namespace
{
IScriptingHost* s_ScriptingHost = nullptr;
}

IScriptingHost* GetScriptingHost()
{
    return s_ScriptingHost;
}

void SetScriptingHost(IScriptingHost* host)
{
    s_ScriptingHost = host;
}

void RaiseTamsoException(const char* format, ...)
{
    // Raising leaves this frame without running destructors, so the message lives on the stack.
    char message[5120];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    if (s_ScriptingHost != nullptr)
        s_ScriptingHost->RaiseTamsoException(message);
    ErrorString(message);
    std::abort();
}
