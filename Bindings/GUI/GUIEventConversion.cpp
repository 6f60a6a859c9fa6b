#include "Bindings/GUI/GUIEventConversion.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Bindings/GUI/GUIStyleConversion.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

namespace
{
typedef LabelledScriptRecord<InputEvent, kMemNewDelete> ScriptInputEventRecord;

void Attach(ScriptingObjectPtr managed, ScriptInputEventRecord::Owned record)
{
    ScriptInputEventRecord::Give(managed, std::move(record), sizeof(InputEvent));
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
    Attach(managed, TAMSO_NEW_OWNED(InputEvent, kMemNewDelete)());
}

void InitManagedEventCopy(ScriptingObjectPtr managed, ScriptingObjectPtr other)
{
    const InputEvent& source = InputEventOfManaged(other);
    Attach(managed, TAMSO_NEW_OWNED(InputEvent, kMemNewDelete)(source));
}

void AdoptManagedEvent(ScriptingObjectPtr managed, void* record)
{
    if (record == nullptr)
        RaiseNullExceptionEmpty();
    // The checking builds adopt only a record the engine offered for it, once.
    if (kCheckLiveRecords && !ClaimOfferedRecord(record))
        RaiseNullExceptionEmpty();
    Attach(managed, ScriptInputEventRecord::Owned(static_cast<InputEvent*>(record)));
}

void CleanupManagedEvent(ScriptingObjectPtr managed)
{
    ScriptInputEventRecord::Release(managed);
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
