#include "Runtime/Utilities/Log.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ILogConsoleHook> Seams::Slot<ILogConsoleHook>{"ILogConsoleHook", SeamNeed::kOptional};
template<> constinit Seam<ILogCallback> Seams::Slot<ILogCallback>{"ILogCallback", SeamNeed::kOptional};
template<> constinit Seam<ILogPreprocessHook> Seams::Slot<ILogPreprocessHook>{"ILogPreprocessHook", SeamNeed::kTests};

namespace
{
// Hooks are set on the main thread and read by any thread that logs.
const SeamListing s_LogSeams{Seams::Slot<ILogConsoleHook>, Seams::Slot<ILogCallback>, Seams::Slot<ILogPreprocessHook>};
thread_local bool t_InsideLog = false;

void WriteConsole(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteConsole(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(level, format, args);
    va_end(args);
}
}

LogType LogTypeForMode(int mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int ConsoleLevelForMode(int mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x2)
        return 1;
    return 0;
}

int LogStringToConsole(const char* message, int errorNumber, const char* file, int line, int mode,
                       int instanceID, int /*identifier*/)
{
    if (message == nullptr)
        message = "";
    std::string stackTrace;
    std::string consoleStackTrace;
    std::string fileName = file != nullptr ? file : "";
    if (ILogPreprocessHook* const preprocess = Seams::Get<ILogPreprocessHook>())
        preprocess->PreprocessLogEntry(message, stackTrace, consoleStackTrace, errorNumber, fileName, line, mode, instanceID);

    const LogType type = LogTypeForMode(mode);
    if (t_InsideLog)
        return 0;
    t_InsideLog = true;

    ILogCallback* const callback = Seams::Get<ILogCallback>();
    if (callback != nullptr && (callback->IsThreadSafe() || Thread::CurrentThreadIsMainThread()))
        callback->OnLogEntry(message, stackTrace, type);

    std::string consoleText = message;
    consoleText += '\n';
    consoleText += consoleStackTrace;

    const int level = ConsoleLevelForMode(mode);
    const bool multiLine = consoleText.find('\n') != std::string::npos;
    if (multiLine)
    {
        if (errorNumber != 0)
            WriteConsole(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", consoleText.c_str(), (long)errorNumber, fileName.c_str(), (long)line);
        else
            WriteConsole(level, "%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), fileName.c_str(), (long)line);
    }
    else
    {
        if (errorNumber != 0)
            WriteConsole(level, "%s (Error: %li Filename: %s Line: %li)\n", consoleText.c_str(), (long)errorNumber, fileName.c_str(), (long)line);
        else
            WriteConsole(level, "%s (Filename: %s Line: %li)\n", consoleText.c_str(), fileName.c_str(), (long)line);
    }

    t_InsideLog = false;
    return 0;
}

void ConsoleVPrintf(int level, const char* format, va_list args)
{
    if (ILogConsoleHook* const hook = Seams::Get<ILogConsoleHook>())
    {
        va_list copy;
        va_copy(copy, args);
        const int handled = hook->WriteConsole(level, format, copy);
        va_end(copy);
        if (handled != 1)
            return;
    }
    std::vfprintf(stdout, format, args);
    std::fflush(stdout);
}

void PrintConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(kConsoleLevelPrint, format, args);
    va_end(args);
}

void PrintConsoleLines(const char* text, int width)
{
    if (text == nullptr)
        return;
    if (width < 0)
        width = 1023;
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const char* p = text;
    while (isBreak(*p))
        ++p;
    std::string piece;
    while (*p != '\0')
    {
        const char* end = p;
        while (*end != '\0' && !isBreak(*end) && end - p < width)
            ++end;
        piece.assign(p, end);
        PrintConsole("%s\n", piece.c_str());
        p = end;
        while (isBreak(*p))
            ++p;
    }
}


std::string GetConsoleLogPath() { return std::string(); }
