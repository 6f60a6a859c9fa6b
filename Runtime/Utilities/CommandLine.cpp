/*
 * Looks up switches and their values by scanning the stored argument array afresh at each query;
 * just the two non-interactive flags are cached. SetCommandLineArguments comes first, and the
 * array must outlive later queries, since the pointer alone is kept.
 */
#include "Runtime/Utilities/CommandLine.h"

#include "Runtime/Utilities/Word.h"

namespace
{
int s_Argc = 0;
const char* const* s_Argv = nullptr;
bool s_BatchMode = false;
bool s_Automated = false;

bool IsSwitch(const char* argument, const char* name)
{
    return argument[0] == '-' && StrICmp(argument + 1, name) == 0;
}

int FindSwitch(const char* name)
{
    // The first match wins, so values after a repeated switch are not seen.
    for (int i = 0; i < s_Argc; ++i)
    {
        if (IsSwitch(s_Argv[i], name))
            return i;
    }
    return -1;
}
}

void SetCommandLineArguments(int argc, const char* const* argv)
{
    s_Argc = argc;
    s_Argv = argv;
    // These lookups read s_Argc and s_Argv, so both are set beforehand.
    s_BatchMode = HasCommandLineSwitch("batchmode");
    s_Automated = HasCommandLineSwitch("automated");
}

bool HasCommandLineSwitch(const char* name)
{
    return FindSwitch(name) >= 0;
}

bool IsInteractiveSession()
{
    return !s_BatchMode && !s_Automated;
}

CommandLineValues GetCommandLineValues(const char* name)
{
    CommandLineValues values;
    const int at = FindSwitch(name);
    if (at < 0)
        return values;
    // A negative number also ends the list: "-size 4 -5" yields only "4".
    for (int i = at + 1; i < s_Argc && s_Argv[i][0] != '-'; ++i)
        values.emplace_back(s_Argv[i]);
    return values;
}

EngineString GetFirstCommandLineValue(const char* name)
{
    const CommandLineValues values = GetCommandLineValues(name);
    return values.empty() ? EngineString() : values.front();
}
