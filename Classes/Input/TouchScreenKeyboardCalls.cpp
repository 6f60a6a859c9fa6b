/*
 * Backs the script keyboard objects with native handles. CreateScriptKeyboard gives an object its
 * OnScreenKeyboard. The text and state calls then use that handle mainly as a gate: without one
 * they return a default, with one they ask the shared keyboard functions. A handle ends either in
 * DestroyScriptKeyboard or by being taken in the finalizer and deleted on the main thread.
 */
#include "Classes/Input/TouchScreenKeyboardCalls.h"

#include "Classes/Input/Keyboard.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Exclusive upper bound: type 7 passes the check in CreateScriptKeyboard, 8 is refused.
constexpr int kKeyboardTypeCount = 8;

OnScreenKeyboard* HandleOf(ScriptingObjectPtr keyboard)
{
    return ScriptingObjectRecord<OnScreenKeyboard>(keyboard);
}

typedef LabelledScriptRecord<OnScreenKeyboard, kMemDefault> ScriptKeyboardRecord;

// On the main thread: the handle a finalizer took ends.
void DeleteHandle(void* handle)
{
    // The temporary owner adopts the raw pointer and frees it when the statement ends.
    ScriptKeyboardRecord::Owned(static_cast<OnScreenKeyboard*>(handle));
}
}

void CreateScriptKeyboard(ScriptingObjectPtr keyboard, const ScriptKeyboardArguments& arguments, const char* text,
                          const char* placeholder)
{
    // Checked before the allocation, so a refused request makes no handle and shows nothing.
    if (arguments.keyboardType < 0 || arguments.keyboardType >= kKeyboardTypeCount)
    {
        ErrorString(FormatString("Unknown on-screen keyboard type %d", arguments.keyboardType).c_str());
        return;
    }
    ScriptKeyboardRecord::Give(keyboard, TAMSO_NEW_OWNED(OnScreenKeyboard, kMemDefault)(
                                             text, arguments.keyboardType, arguments.autocorrection != 0,
                                             arguments.multiline != 0, arguments.secure != 0, arguments.alert != 0, placeholder));
}

void CreateLegacyScriptKeyboard(ScriptingObjectPtr keyboard, const LegacyScriptKeyboardArguments& arguments)
{
    const std::string text = ScriptingStringToStdString(arguments.text);
    const std::string placeholder = ScriptingStringToStdString(arguments.placeholder);
    // A null text stays null here instead of turning into an empty string. Both local strings must
    // live until the call returns, since only their character pointers are passed.
    CreateScriptKeyboard(keyboard, arguments.options, arguments.text != nullptr ? text.c_str() : nullptr,
                         placeholder.c_str());
}

void DestroyScriptKeyboard(ScriptingObjectPtr keyboard)
{
    ScriptKeyboardRecord::Release(keyboard);
}

void ReleaseScriptKeyboardFromFinalizer(ScriptingObjectPtr keyboard)
{
    // release() detaches the pointer from its owner, which would otherwise free it on the
    // finalizer's thread. An object without a handle queues nothing.
    if (OnScreenKeyboard* const handle = ScriptKeyboardRecord::Take(keyboard).release())
        DeviceInput::PerformOnMainThread(&DeleteHandle, handle);
}

EngineString GetScriptKeyboardText(ScriptingObjectPtr keyboard)
{
    EngineString text;
    if (HandleOf(keyboard) != nullptr)
        GetKeyboardText(text);
    return text;
}

void SetScriptKeyboardText(ScriptingObjectPtr keyboard, const char* text)
{
    if (HandleOf(keyboard) != nullptr)
        SetKeyboardText(text);
}

bool IsScriptKeyboardActive(ScriptingObjectPtr keyboard)
{
    return HandleOf(keyboard) != nullptr && IsKeyboardActive();
}

void SetScriptKeyboardActive(ScriptingObjectPtr keyboard, bool active)
{
    // Unlike the queries, this acts on the object's own handle.
    if (OnScreenKeyboard* const handle = HandleOf(keyboard))
        handle->SetActive(active);
}

bool IsScriptKeyboardDone(ScriptingObjectPtr keyboard)
{
    return HandleOf(keyboard) != nullptr && IsKeyboardDone();
}

bool WasScriptKeyboardCanceled(ScriptingObjectPtr keyboard)
{
    return HandleOf(keyboard) != nullptr && WasKeyboardCanceled();
}

Rectf GetScriptKeyboardArea()
{
    Rectf area;
    GetKeyboardArea(area.x, area.y, area.width, area.height);
    return area;
}
