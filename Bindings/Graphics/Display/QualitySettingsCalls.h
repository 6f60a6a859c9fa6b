#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Settings/ColorSpace.h"

struct QualitySetting;

// The bodies of the quality-settings internal calls that are more than a forward.

// The level in force, or a default level while the settings have none.
const QualitySetting& CurrentQualityLevelForScripts();
ScriptingArrayPtr QualityLevelNamesForScripts();
// Switches to the current level plus the step, clamped to the levels.
void StepQualityLevelForScripts(int step, bool applyExpensiveChanges);
// Stored in the device; clamped to -1..10.
void SetMaxQueuedFramesForScripts(int frames);
int GetMaxQueuedFramesForScripts();
// The player settings' colour space; gamma until they exist.
ColorSpace DesiredColorSpaceForScripts();
