#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// Hand-written bodies of the internal calls of Bindings/Core/CrashReport.bindings.

// The script call: a report that cannot be read prints kCrashReportInitFailure and leaves both
// outputs as they were.
void GetScriptCrashReportData(const ScriptingStringArg& name, double& timestamp, const ScriptingStringOutArg& text);
