#pragma once

#include "Runtime/Utilities/Seam.h"

#include <cstdarg>
#include <string>

// Mode flags of a log call; they select the log type and the console level.
enum LogMode
{
    kError = 0x1,
    kAssert = 0x2,
    kLog = 0x4,
    kFatal = 0x10,
    kAssetImportError = 0x40,
    kAssetImportWarning = 0x80,
    kScriptingError = 0x100,
    kScriptingWarning = 0x200,
    kScriptingLog = 0x400,
    kScriptCompileError = 0x800,
    kScriptCompileWarning = 0x1000,
    kStickyError = 0x2000,
    kMayIgnoreLineNumber = 0x4000,
    kReportBug = 0x8000,
    kDisplayPreviousErrorInStatusBar = 0x10000,
    kScriptingException = 0x20000,
    kDontExtractStacktrace = 0x40000,
    kShouldClearOnPlay = 0x80000,
    kGraphCompileError = 0x100000,
    kScriptingAssertion = 0x200000,

    kMemoryFailure = 0x8011,            // failures reported by the memory system
    kScriptErrorMode = 0x4100,
    kScriptWarningMode = 0x4200,
    kScriptLogMode = 0x4400,
    kScriptExceptionMode = 0x20104
};

// Log types handed to the log callback.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4
};

// Console level of PrintConsole.
enum { kConsoleLevelPrint = 5 };

// Where console lines go before standard output: the application layer's system log.
class ILogConsoleHook
{
public:
    // 1 when the line is not handled and goes to standard output too.
    virtual int WriteConsole(int level, const char* format, va_list args) = 0;

protected:
    ~ILogConsoleHook() = default;
};
template<> Seam<ILogConsoleHook> Seams::Slot<ILogConsoleHook>;

// Told of every log entry with its stack trace and log type: the scripts' log handler. One that
// is not thread-safe hears only the main thread's entries.
class ILogCallback
{
public:
    virtual void OnLogEntry(const std::string& message, const std::string& stackTrace, LogType type) = 0;
    virtual bool IsThreadSafe() const = 0;

protected:
    ~ILogCallback() = default;
};
template<> Seam<ILogCallback> Seams::Slot<ILogCallback>;

// Sees every log entry first: fills in its two stack traces (both empty on the way in) and may
// change its file name and line.
class ILogPreprocessHook
{
public:
    virtual void PreprocessLogEntry(const std::string& message, std::string& stackTrace, std::string& consoleStackTrace,
                                    int errorNumber, std::string& file, int& line, int mode, int instanceID) = 0;

protected:
    ~ILogPreprocessHook() = default;
};
template<> Seam<ILogPreprocessHook> Seams::Slot<ILogPreprocessHook>;

// The single log entry. Returns 0.
int LogStringToConsole(const char* message, int errorNumber, const char* file, int line, int mode,
                       int instanceID = 0, int identifier = 0);

LogType LogTypeForMode(int mode);
int ConsoleLevelForMode(int mode);

void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleVPrintf(int level, const char* format, va_list args);
void PrintConsoleLines(const char* text, int width = -1);

std::string GetConsoleLogPath();

inline const char* LogMessageText(const char* text) { return text; }
inline const char* LogMessageText(const std::string& text) { return text.c_str(); }

// The instance ID an entry about an object names; 0 for none.
template<class Pointer>
inline int LogInstanceID(const Pointer& object)
{
    return object ? object->GetInstanceID() : 0;
}

#define TAMSO_LOG_ENTRY(message, mode, instanceID) \
    LogStringToConsole(LogMessageText(message), 0, __FILE__, __LINE__, mode, instanceID, 0)

#define ErrorString(message) TAMSO_LOG_ENTRY(message, kError, 0)
#define ErrorStringObject(message, object) TAMSO_LOG_ENTRY(message, kError, LogInstanceID(object))
#define ErrorStringWithID(message, instanceID) TAMSO_LOG_ENTRY(message, kError, instanceID)
#define WarningString(message) TAMSO_LOG_ENTRY(message, kScriptingWarning, 0)
#define WarningStringObject(message, object) TAMSO_LOG_ENTRY(message, kScriptingWarning, LogInstanceID(object))
#define LogString(message) TAMSO_LOG_ENTRY(message, kLog, 0)
#define LogStringObject(message, object) TAMSO_LOG_ENTRY(message, kLog, LogInstanceID(object))
