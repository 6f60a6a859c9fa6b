#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class MonoBehaviour;
class TextAsset;
class Object;
namespace Tamso
{
class Component;
}

// The native halves of the probe of ObjectProbe.bindings, over the capture and the clock of the
// table that runs.

// The capture of the running table; null between tables.
LogCapture*& RunningTableLog();
// The clock of the delayed calls, in seconds.
double& DelayedCallTime();

std::string LoggedText();
void ClearLoggedText();
void RunDueDelayedCalls();
Tamso::Component* NewDetachedRigidbody();
TextAsset* NewTextAssetOfBytes(std::string_view name, ScriptingArrayArg<uint8_t> bytes);
ScriptingObjectPtr RewrapObject(ScriptingObjectPtr wrapper);
ScriptingObjectPtr RewrapObjectWithID(ScriptingObjectPtr wrapper, int instanceID);
int CountActiveCoroutines(MonoBehaviour& behaviour);
// Joins the thread before it returns.
void LogWarningOnOtherThread(const char* text, bool attached);

// The mode and context of the last entry of the log entry while the table runs.
struct LoggedEntry
{
    int mode = -1;
    int instanceID = -1;
};
LoggedEntry& LastLogEntry();
// The log's preprocess hook that keeps LastLogEntry.
ILogPreprocessHook& LogEntryRecorder();

// The debug lines of the tables, which the player does not draw: the internal call of
// Debug.DrawLine in its place keeps what the last line handed over as
// "start|end|colour|duration|depth test".
std::string& LastDebugLine();
void RegisterDebugLineRecorder();

std::string DescribeCursorRequest();
