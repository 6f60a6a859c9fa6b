#include "Runtime/BaseClasses/ScriptingHost.h"

#include <cstdarg>
#include <cstdlib>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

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
    va_list args;
    va_start(args, format);
    const EngineString message = VFormat(format, args);
    va_end(args);
    if (s_ScriptingHost != nullptr)
        s_ScriptingHost->RaiseTamsoException(message.c_str());
    ErrorString(message.c_str());
    std::abort();
}
