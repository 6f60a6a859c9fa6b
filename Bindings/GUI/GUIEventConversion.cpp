#include "Bindings/GUI/GUIEventConversion.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Bindings/GUI/GUIStyleConversion.h"
#include "Runtime/Mono/LiveRecordRegistry.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
void Attach(ScriptingObjectPtr managed, InputEvent* record)
{
    if (!SetScriptingObjectRecord(managed, record))
    {
        TAMSO_DELETE(record, kMemNewDelete);
        return;
    }
    if (kCheckLiveRecords)
        RegisterLiveRecord(record, sizeof(InputEvent));
}
}

InputEvent& InputEventOfManaged(ScriptingObjectPtr managed)
{
    InputEvent* const record = ScriptingObjectRecord<InputEvent>(managed);
    if (record == nullptr)
        RaiseNullExceptionEmpty();
    return *static_cast<InputEvent*>(CheckedGUIRecordAddress(record));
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
    Attach(managed, static_cast<InputEvent*>(record));
}

void CleanupManagedEvent(ScriptingObjectPtr managed)
{
    InputEvent* const record = TakeScriptingObjectRecord<InputEvent>(managed);
    if (kCheckLiveRecords && record != nullptr)
        UnregisterLiveRecord(record);
    TAMSO_DELETE(record, kMemNewDelete);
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
        state->SetCurrentEventRecord(static_cast<InputEvent*>(CheckedGUIRecordAddress(record)));
}
