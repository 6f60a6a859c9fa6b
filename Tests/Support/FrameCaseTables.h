#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Support/CaseTables.h"

// Tables of cases that run over frames of the player in the test's process: coroutines of a
// runner class deriving from TamsoTests.FrameCaseRunner (Tests/Managed/Cases), which has the
// static methods Begin(class name, table name), Finished() and FailureText().
namespace TestSupport
{
// Loads the empty level Boot, begins the table and steps player frames, calling beforeFrame
// (when given) before each, until it finishes; a table still running after mostFrames frames, and
// every failure it reports, is a test failure.
void RunFrameCaseTable(MonoClass* runner, const CaseTableName& table, const std::function<void()>& beforeFrame = {},
                       int mostFrames = 200);

// The names of the group's calls of the managed class in registration order, without the
// "<class>::" prefix.
std::vector<std::string> BindingCallNames(const ScriptingBindingGroup& group, const std::string& className);
}
