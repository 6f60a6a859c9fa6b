#pragma once

#include <cstdarg>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// Drops every console line from the call on, for programs that log on purpose: the fuzzers, whose
// damaged inputs are meant to produce errors.
inline void SilenceConsole()
{
    class SilentConsole final : public ILogConsoleHook
    {
    public:
        int WriteConsole(int, const char*, va_list) override { return 0; }
    };
    static SilentConsole s_Console;
    Seams::Set<ILogConsoleHook>(&s_Console);
}
