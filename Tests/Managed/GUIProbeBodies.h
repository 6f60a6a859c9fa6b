#pragma once

#include <string>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

// The native halves of the probe of GUIProbe.bindings.

// The capture of the running table; null between tables.
LogCapture*& RunningGUITableLog();
std::string GUILoggedText();
void ClearGUILoggedText();

void BeginGUIProbePass(int type, const Vector2f& mouse, const Vector2f& delta = Vector2f(0.0F, 0.0F));
void EndGUIProbePass(bool throughException);
int LastGUIProbeEventType();
void UseGUIProbeDefaultSkin(ScriptingObjectPtr skin);
void ResetGUIProbeState();
// A new key-down event record, offered for adoption
// (Runtime/Mono/Marshalling/LiveRecordRegistry.h).
void* OfferGUIProbeEventRecord();
void DeclareGUIProbeWindow(int id, const Rectf& rect);
void SendGUIProbeEvent(int type, const Vector2f& mouse);
ScriptingObjectPtr GUIProbeAuthorizationDialog();
void RunGUIProbeWindows(bool beforeScripts);
std::string GUIProbeKeyboardText();
bool GUIProbeKeyboardIsSecure();
bool GUIProbeKeyboardIsMultiline();
void SetGUIProbeComposition(const char* text);
// The real time since start-up the time manager reads, held at the given seconds; UseRealGUIProbeClock goes
// back to the real clock.
void HoldGUIProbeClock(double seconds);
void UseRealGUIProbeClock();
// A mouse press queued to the GUI manager, which restarts the cursor's blink at the current real time.
void QueueGUIProbePress();
// The font a style without its own font draws with.
ScriptingObjectPtr GUIProbeFallbackFont();
// A texture made without a device: reset, never uploaded.
ScriptingObjectPtr MakeGUIProbeTexture();
// The source object's stored bytes read into the target; false when the read takes other than them all.
bool CopyGUIProbeObjectThroughStream(ScriptingObjectPtr source, ScriptingObjectPtr target);
// The script of the scriptable class, made if it has none yet.
void RegisterGUIProbeScript(ScriptingClassPtr klass);
// The input and time managers the input and time calls read, and the built-in font ("Arial.ttf" over the free sans
// face) styles measure with; made once.
void MakeGUIProbeServices();

// What the engine's built-in lookup answers: the tests' skin and the font by their built-in names.
Object* GetGUIProbeBuiltinResource(int classID, const char* name);
