#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/EngineString.h"

// The native halves of the managed on-screen keyboard: each script object holds, as its first
// field, the handle of how it asked for the keyboard; the keyboard itself is the application's
// one shared keyboard, whose state every object reports.

// The request's keyboard type and flags, as the managed constructor passes them.
struct ScriptKeyboardArguments
{
    int32_t keyboardType = 0;
    int32_t autocorrection = 0;
    int32_t multiline = 0;
    int32_t secure = 0;
    int32_t alert = 0;
};

// The older class's request: its texts and then the same type and flags, passed whole.
struct LegacyScriptKeyboardArguments
{
    ScriptingStringPtr text = nullptr;
    ScriptingStringPtr placeholder = nullptr;
    ScriptKeyboardArguments options;
};

// Makes the handle and shows the keyboard; a type outside 0..7 is refused with an error.
void CreateScriptKeyboard(ScriptingObjectPtr keyboard, const ScriptKeyboardArguments& arguments, const char* text,
                          const char* placeholder);
void CreateLegacyScriptKeyboard(ScriptingObjectPtr keyboard, const LegacyScriptKeyboardArguments& arguments);
void DestroyScriptKeyboard(ScriptingObjectPtr keyboard);
// Takes the handle from a finalized object and frees it on the main thread.
void ReleaseScriptKeyboardFromFinalizer(ScriptingObjectPtr keyboard);
// Empty, false or nothing for an object without a handle.
EngineString GetScriptKeyboardText(ScriptingObjectPtr keyboard);
void SetScriptKeyboardText(ScriptingObjectPtr keyboard, const char* text);
bool IsScriptKeyboardActive(ScriptingObjectPtr keyboard);
void SetScriptKeyboardActive(ScriptingObjectPtr keyboard, bool active);
bool IsScriptKeyboardDone(ScriptingObjectPtr keyboard);
bool WasScriptKeyboardCanceled(ScriptingObjectPtr keyboard);
Rectf GetScriptKeyboardArea();
