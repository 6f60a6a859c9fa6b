#pragma once

#include <span>
#include <string>
#include <vector>

struct ScriptingBindingGroup;

// Checks of generated binding groups against the managed assembly that declares their calls.
namespace BindingChecks
{
// The internal calls of TamsoEngine.dll, found by reflection (TamsoTests.InternalCallSurvey of the
// suite's script assembly).
std::vector<std::string> DeclaredEngineInternalCalls();
// One message naming the call for each name registered twice, registered but not declared, or
// declared but not registered.
std::vector<std::string> CompareWithDeclared(std::span<const ScriptingBindingGroup* const> groups,
                                             const std::vector<std::string>& declared);
// One message for each value struct of the groups whose managed class is missing or differs in
// size from its native type.
std::vector<std::string> CheckStructLayouts(std::span<const ScriptingBindingGroup* const> groups);
}
