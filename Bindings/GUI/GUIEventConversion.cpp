#include "Bindings/GUI/GUIEventConversion.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Bindings/GUI/GUIStyleConversion.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

namespace
{
void Attach(ScriptingObjectPtr managed, InputEvent* record)
{
    if (!SetScriptingObjectRecord(managed, record, sizeof(InputEvent)))
        TAMSO_DELETE(record, kMemNewDelete);
}
}

InputEvent& InputEventOfManaged(ScriptingObjectPtr managed)
{
    InputEvent* const record = ScriptingObjectRecord<InputEvent>(managed);
    if (record == nullptr)
        RaiseNullExceptionEmpty();
    return *record;
}

void InitManagedEvent(ScriptingObjectPtr managed)
{
    Attach(managed, TAMSO_NEW(InputEvent, kMemNewDelete)());
}

void InitManagedEventCopy(ScriptingObjectPtr managed, ScriptingObjectPtr other)
{
    const InputEvent& source = InputEventOfManaged(other);
    Attach(managed, TAMSO_NEW(InputEvent, kMemNewDelete)(source));
}

void AdoptManagedEvent(ScriptingObjectPtr managed, void* record)
{
    if (record == nullptr)
        RaiseNullExceptionEmpty();
    // The checking builds adopt only a record the engine offered for it, once.
    if (kCheckLiveRecords && !ClaimOfferedRecord(record))
        RaiseNullExceptionEmpty();
    Attach(managed, static_cast<InputEvent*>(record));
}

void CleanupManagedEvent(ScriptingObjectPtr managed)
{
    TAMSO_DELETE(TakeScriptingObjectRecord<InputEvent>(managed), kMemNewDelete);
}

GUIEventType GetManagedEventType(const InputEvent& event)
{
    const GUIEventType type = static_cast<GUIEventType>(event.type);
    const GUIState* const state = GetGUIStatePtr();
    return state != nullptr ? state->FilterEventType(type) : type;
}

GUIEventType GetManagedEventTypeForControl(const InputEvent& event, int controlID)
{
    const GUIEventType type = static_cast<GUIEventType>(event.type);
    const GUIState* const state = GetGUIStatePtr();
    return state != nullptr ? state->FilterTypeForControl(type, controlID) : type;
}

void SetCurrentGUIEventRecord(void* record)
{
    if (GUIState* const state = GetGUIStatePtr())
        state->SetCurrentEventRecord(static_cast<InputEvent*>(CheckedRecordAddress(record)));
}
