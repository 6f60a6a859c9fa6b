#include "Runtime/BaseClasses/ScriptingHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IScriptingHost> Seams::Slot<IScriptingHost>{"IScriptingHost", SeamNeed::kRequired};

namespace
{
const SeamListing s_ScriptingHostListing{Seams::Slot<IScriptingHost>};
}

void RaiseTamsoException(const char* format, ...)
{
    // Raising leaves this frame without running destructors, so the message lives on the stack.
    char message[5120];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    if (IScriptingHost* const host = Seams::Get<IScriptingHost>())
        host->RaiseTamsoException(message);
    ErrorString(message);
    std::abort();
}
