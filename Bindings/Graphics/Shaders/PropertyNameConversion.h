#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

// The shader property index of a managed string's text (FastPropertyName::Init), -1 for null.
// Names shorter than 256 characters, all below 128, are looked up without allocating.
int ScriptingStringToFastPropertyName(ScriptingStringPtr name);
