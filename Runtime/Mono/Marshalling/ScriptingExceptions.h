#pragma once

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// Raising managed exceptions from internal calls. Each formats printf-style into a 5120-byte
// buffer (longer text is cut) and unwinds into the calling managed frame: none returns, so an
// internal call raises as its last act, with no object alive that needs destruction.
// RaiseTamsoException is the object model's (BaseClasses/ScriptingHost.h); the host raises it.
[[noreturn]] void RaiseOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// System.ArgumentNullException for the named parameter.
[[noreturn]] void RaiseArgumentNullException(const char* parameterName);
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The exception of every internal call on a destroyed or missing object.
[[noreturn]] void RaiseNullExceptionEmpty();
// Raises TamsoEngine.TamsoException of the engine assembly with the message.
[[noreturn]] void RaiseTamsoExceptionMessage(const char* message);

// The pointer when not null, else raises the null-reference exception "(null)".
template<class T>
T* CheckArgumentNotNull(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullException("(null)");
    return pointer;
}
template<class T>
T* CheckArgumentNotNull2(T* pointer)
{
    return CheckArgumentNotNull(pointer);
}
