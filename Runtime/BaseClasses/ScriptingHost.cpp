#include "Runtime/BaseClasses/ScriptingHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IScriptingHost> s_ScriptingHost{"IScriptingHost", SeamNeed::kRequired};
const SeamListing s_ScriptingHostListing{s_ScriptingHost};
}

IScriptingHost* GetScriptingHost()
{
    return s_ScriptingHost.Get();
}

void SetScriptingHost(IScriptingHost* host)
{
    s_ScriptingHost.Set(host);
}

void RaiseTamsoException(const char* format, ...)
{
    // Raising leaves this frame without running destructors, so the message lives on the stack.
    char message[5120];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    if (s_ScriptingHost.Get() != nullptr)
        s_ScriptingHost.Get()->RaiseTamsoException(message);
    ErrorString(message);
    std::abort();
}
