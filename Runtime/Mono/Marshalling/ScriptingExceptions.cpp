/*
 * Turns native failures in internal calls into managed exceptions. The variadic functions format
 * their text into a fixed buffer held by value, then pass it with a namespace and class name to
 * one shared helper, which builds the exception and throws it. Core-library exceptions are looked
 * up in corlib, while the engine's own comes from a script image that may be absent.
 */
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"

namespace
{
const size_t kMessageBufferSize = 5120;

[[noreturn]] void Raise(MonoImage* image, const char* nameSpace, const char* className, const char* message)
{
    MonoException* exception = mono_exception_from_name_msg(image, nameSpace, className, message);
    mono_raise_exception(exception);
    // mono_raise_exception unwinds instead of returning; this tells the compiler so, as the
    // noreturn promise requires.
    __builtin_unreachable();
}

// The text sits inside the struct, so no heap memory is left unfreed when Raise unwinds past the
// caller.
struct ExceptionMessage
{
    char text[kMessageBufferSize];
};

ExceptionMessage FormatExceptionMessage(const char* format, va_list args)
{
    ExceptionMessage message;
    std::vsnprintf(message.text, sizeof(message.text), format, args);
    return message;
}
}

void RaiseOutOfRangeException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const ExceptionMessage message = FormatExceptionMessage(format, args);
    // Must come before Raise, since nothing after Raise runs.
    va_end(args);
    Raise(mono_get_corlib(), "System", "IndexOutOfRangeException", message.text);
}

void RaiseNullException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const ExceptionMessage message = FormatExceptionMessage(format, args);
    va_end(args);
    Raise(mono_get_corlib(), "System", "NullReferenceException", message.text);
}

void RaiseArgumentException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const ExceptionMessage message = FormatExceptionMessage(format, args);
    va_end(args);
    Raise(mono_get_corlib(), "System", "ArgumentException", message.text);
}

void RaiseArgumentNullException(const char* parameterName)
{
    mono_raise_exception(mono_get_exception_argument_null(parameterName));
    __builtin_unreachable();
}

void RaiseSecurityException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const ExceptionMessage message = FormatExceptionMessage(format, args);
    va_end(args);
    Raise(mono_get_corlib(), "System.Security", "SecurityException", message.text);
}

void RaiseNullExceptionEmpty()
{
    Raise(mono_get_corlib(), "System", "NullReferenceException", "");
}

void RaiseTamsoExceptionMessage(const char* message)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoImage* engine = manager != nullptr ? manager->GetScriptImage(0) : nullptr;
    // Without a manager or its image 0 there is no TamsoException to build, so a plain
    // System.Exception carries the message.
    if (engine == nullptr)
        Raise(mono_get_corlib(), "System", "Exception", message);
    Raise(engine, "TamsoEngine", "TamsoException", message);
}
