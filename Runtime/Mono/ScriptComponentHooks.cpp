#include "Runtime/Mono/ScriptComponentHooks.h"

namespace
{
ScriptComponentHooks s_Hooks = {};
}

void SetScriptComponentHooks(const ScriptComponentHooks& hooks)
{
    s_Hooks = hooks;
}

const ScriptComponentHooks& GetScriptComponentHooks()
{
    return s_Hooks;
}
