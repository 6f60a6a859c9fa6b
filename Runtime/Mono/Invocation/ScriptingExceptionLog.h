#pragma once

#include <string>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// Managed exceptions to the engine log.

// One exception entry (mode 0x20104) with the exception's message, its stack trace, and the file
// and line of the first frame that is the game's; a non-empty prefix goes before the message.
void LogScriptingException(ScriptingObjectPtr exception, int contextInstanceID, const char* prefix);

struct ScriptingExceptionText
{
    std::string message;
    std::string strippedStackTrace;
    std::string stackTrace;
    std::string file;
    int line = -1;
};

// The text of an exception through the engine assembly's stack-trace utility; false (after an
// error entry) when extracting raised an exception itself.
bool ExtractScriptingExceptionText(ScriptingObjectPtr exception, ScriptingExceptionText& text);

// The file and line of the first "(at file:line)" frame, or of the first later frame with a
// relative file when the first one names an absolute file outside the current directory.
// Nothing is set when the trace has no such frame.
void ParseStackTraceFileAndLine(const std::string& strippedStackTrace, int& line, std::string& file);

std::string FormatUnsupportedEnumTypeMessage(ScriptingTypePtr enumType, ScriptingClassPtr klass, const char* fieldName);
