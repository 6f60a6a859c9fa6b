/*
 * Ties script event objects to native InputEvent records, whose pointer sits in the managed
 * object's first field. The Init functions allocate the record, CleanupManagedEvent frees it, and
 * type queries pass through the GUI state when there is one.
 */
#include "Runtime/IMGUI/GUIEventScripting.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// Returns a reference to the slot itself, so callers can store or clear the pointer. The managed
// object must not be null.
InputEvent*& RecordField(ScriptingObjectPtr managed)
{
    return *static_cast<InputEvent**>(GetScriptingObjectFirstField(managed));
}
}

InputEvent& InputEventOfManaged(ScriptingObjectPtr managed)
{
    if (managed == nullptr || RecordField(managed) == nullptr)
        RaiseNullExceptionEmpty();
    return *RecordField(managed);
}

void InitManagedEvent(ScriptingObjectPtr managed)
{
    RecordField(managed) = TAMSO_NEW(InputEvent, kMemNewDelete)();
}

void InitManagedEventCopy(ScriptingObjectPtr managed, ScriptingObjectPtr other)
{
    // Resolved before the allocation, so a null source raises its exception with nothing
    // allocated.
    const InputEvent& source = InputEventOfManaged(other);
    RecordField(managed) = TAMSO_NEW(InputEvent, kMemNewDelete)(source);
}

void CleanupManagedEvent(ScriptingObjectPtr managed)
{
    if (managed == nullptr)
        return;
    InputEvent*& record = RecordField(managed);
    if (record == nullptr)
        return;
    TAMSO_DELETE(record, kMemNewDelete);
    // Clearing the slot makes a second clean-up do nothing.
    record = nullptr;
}

int GetManagedEventType(const InputEvent& event)
{
    const GUIState* const state = GetGUIStatePtr();
    return state != nullptr ? state->FilterEventType(event.type) : event.type;
}

int GetManagedEventTypeForControl(const InputEvent& event, int controlID)
{
    const GUIState* const state = GetGUIStatePtr();
    return state != nullptr ? state->FilterTypeForControl(event.type, controlID) : event.type;
}

void SetCurrentGUIEventRecord(void* record)
{
    if (GUIState* const state = GetGUIStatePtr())
        state->SetCurrentEventRecord(static_cast<InputEvent*>(record));
}
