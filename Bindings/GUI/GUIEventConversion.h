#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scene/InputEvent.h"

// The native records behind managed GUI events: each managed Event holds the address of one as
// its first field and owns it.

// The event of `this`; a missing record raises the empty null-reference exception.
InputEvent& InputEventOfManaged(ScriptingObjectPtr managed);

// Gives the managed event a record of its own: a new event, a copy of another's, or one adopted.
void InitManagedEvent(ScriptingObjectPtr managed);
void InitManagedEventCopy(ScriptingObjectPtr managed, ScriptingObjectPtr other);
// Adopts a native record the engine made: the managed event frees it. A null address raises
// System.NullReferenceException; so does, in the checking builds, one the engine did not offer
// for adoption (OfferLiveRecord of Runtime/Mono/Marshalling/LiveRecordRegistry.h).
void AdoptManagedEvent(ScriptingObjectPtr managed, void* record);
// Frees the record, on the runtime's finalizer thread: never the current event's, which the
// managed current event keeps alive.
void CleanupManagedEvent(ScriptingObjectPtr managed);

// The type filtered for the GUI's enabled flag and clip, for every control and for one.
GUIEventType GetManagedEventType(const InputEvent& event);
GUIEventType GetManagedEventTypeForControl(const InputEvent& event, int controlID);

// The record at the address becomes the GUI state's current event.
void SetCurrentGUIEventRecord(void* record);
