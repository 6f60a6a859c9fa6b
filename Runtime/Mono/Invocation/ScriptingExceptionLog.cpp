/*
 * Turns a managed exception into one engine log entry. LogScriptingException first has the text
 * extracted by a managed utility method, whose stack trace is then postprocessed and searched for
 * the source location the entry should point to. Extraction itself runs managed code that can
 * raise; in that case an error is logged and the original exception gets no entry of its own. The
 * steps share a ScriptingExceptionText, whose fields keep their defaults where a step finds
 * nothing.
 */
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"

#include <algorithm>
#include <cstdlib>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kLocationPrefix = "(at ";

struct Frame
{
    std::string file;
    int line;
};

// The frame whose location starts at or after the position; false when there is none.
bool FindFrame(const std::string& trace, size_t& position, Frame& frame)
{
    const size_t start = trace.find(kLocationPrefix, position);
    if (start == std::string::npos)
        return false;
    // For "(at Assets/A.cs:12)" the file is the text between the prefix and the colon,
    // "Assets/A.cs", and the line is 12; atoi stops at the closing bracket.
    const size_t fileStart = start + std::char_traits<char>::length(kLocationPrefix);
    const size_t colon = trace.find(':', fileStart);
    if (colon == std::string::npos)
        return false;
    frame.file = trace.substr(fileStart, colon - fileStart);
    std::replace(frame.file.begin(), frame.file.end(), '\\', '/');
    frame.line = std::atoi(trace.c_str() + colon + 1);
    // Moving past the colon lets the next call find the following frame instead of this one again.
    position = colon + 1;
    return true;
}

// Gives "Namespace.Name", or just the name for a class in the global namespace, so that no leading
// dot appears.
std::string ClassNameOf(MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    const std::string nameSpace = mono_class_get_namespace(klass);
    return nameSpace.empty() ? mono_class_get_name(klass) : nameSpace + "." + mono_class_get_name(klass);
}
}

// With the current directory "/proj", a trace holding "/build/Core.cs:5" and then "Assets/A.cs:12"
// yields Assets/A.cs and 12. If the first frame were "/proj/B.cs:3" or a relative file, it would
// be taken at once.
void ParseStackTraceFileAndLine(const std::string& strippedStackTrace, int& line, std::string& file)
{
    size_t position = 0;
    Frame first;
    if (!FindFrame(strippedStackTrace, position, first))
        return;
    const EngineString& current = GetCurrentDirectory();
    const bool inProject = first.file.compare(0, current.size(), current.c_str()) == 0;
    // Stays the answer when no later frame has a relative file, so an absolute path outside the
    // project is still reported.
    Frame chosen = first;
    if (!inProject && IsAbsolutePath(first.file))
    {
        Frame later;
        while (FindFrame(strippedStackTrace, position, later))
        {
            if (!IsAbsolutePath(later.file))
            {
                chosen = later;
                break;
            }
        }
    }
    file = chosen.file;
    line = chosen.line;
}

bool ExtractScriptingExceptionText(ScriptingObjectPtr exception, ScriptingExceptionText& text)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* extract = manager != nullptr ? manager->GetCommonClasses().extractStringFromException : nullptr;
    // Without the managed utility the class name stands in for the message, and the trace and
    // location stay empty. This counts as success, so the exception is still logged.
    if (extract == nullptr)
    {
        text.message = ClassNameOf(AsMono(exception));
        return true;
    }

    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    // The two strings are out parameters: the managed method receives the addresses of these
    // locals and fills them in.
    void* arguments[] = {AsMono(exception), &message, &stackTrace};
    ScriptingObjectPtr raised = nullptr;
    InvokeScriptingMethod(extract, nullptr, arguments, &raised);
    if (raised != nullptr)
    {
        ErrorString(("Couldn't extract exception string from exception (another exception of class '" +
                     std::string(mono_class_get_name(mono_object_get_class(AsMono(raised)))) +
                     "' was thrown while processing the stack trace)").c_str());
        return false;
    }
    text.message = ScriptingStringToStdString(AsScripting(message));
    text.stackTrace = ScriptingStringToStdString(AsScripting(stackTrace));
    if (!text.stackTrace.empty())
    {
        // Filled before the call because PostprocessStacktrace leaves its output untouched when
        // its managed method is absent or raises; the raw trace is then what gets searched.
        text.strippedStackTrace = text.stackTrace;
        PostprocessStacktrace(text.stackTrace.c_str(), text.strippedStackTrace);
        ParseStackTraceFileAndLine(text.strippedStackTrace, text.line, text.file);
    }
    return true;
}

void LogScriptingException(ScriptingObjectPtr exception, int contextInstanceID, const char* prefix)
{
    ScriptingExceptionText text;
    // The failed extraction has already written its own error entry.
    if (!ExtractScriptingExceptionText(exception, text))
        return;
    std::string entry = prefix != nullptr ? prefix : "";
    entry += text.message;
    // The log entry has no stack-trace argument: the full trace follows the message.
    if (!text.stackTrace.empty())
        entry += "\n" + text.stackTrace;
    // Without a usable frame the file is empty and the line is -1.
    LogStringToConsole(entry.c_str(), 0, text.file.c_str(), text.line, kScriptExceptionMode, contextInstanceID, 0);
}

std::string FormatUnsupportedEnumTypeMessage(ScriptingTypePtr enumType, ScriptingClassPtr klass, const char* fieldName)
{
    // mono_type_get_name allocates its result, so both names must be released with mono_free, and
    // only after the message has copied them.
    char* typeName = mono_type_get_name(enumType);
    char* className = mono_type_get_name(mono_class_get_type(AsMono(klass)));
    const std::string message = FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName,
                                             fieldName, className).c_str();
    mono_free(typeName);
    mono_free(className);
    return message;
}
