#include "Bindings/Core/TamsoLogWriterCalls.h"

#include "Runtime/Utilities/Log.h"

void WriteScriptConsoleText(const ScriptingStringArg& text)
{
    if (!text.IsNull())
        PrintConsole("%s", text.c_str());
}
