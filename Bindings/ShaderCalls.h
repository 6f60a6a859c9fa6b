#pragma once

#include "Runtime/Mono/ScriptingBindings.h"

// The bodies of the shader internal calls that are more than a forward.

int ShaderPropertyToID(const ScriptingStringArg& name);
