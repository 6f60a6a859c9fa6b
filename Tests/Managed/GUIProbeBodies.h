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
void DeclareGUIProbeWindow(int id, const Rectf& rect);
// What the engine's built-in lookup answers: the tests' skin for the built-in skin's name.
Object* GetGUIProbeBuiltinResource(int classID, const char* name);
