#pragma once

#include <string>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"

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
ScriptingObjectPtr RewrapObject(ScriptingObjectPtr wrapper);
