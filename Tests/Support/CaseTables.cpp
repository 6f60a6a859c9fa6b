/*
 * Has a managed runner work through a named table of cases and turns the failure lines it returns
 * into one native test result.
 */
#include "Support/CaseTables.h"

#include <cstdint>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Support/ManagedStatics.h"
#include "Support/ScriptCalls.h"
#include "Support/ScriptingStartup.h"

namespace TestSupport
{
void PrintTo(const CaseTableName& table, std::ostream* out)
{
    *out << table.className << "." << table.tableName;
}

std::string CaseTableTestName(const testing::TestParamInfo<CaseTableName>& info)
{
    // Joined with an underscore, since the dot PrintTo uses is not valid in a gtest name.
    return std::string(info.param.className) + "_" + info.param.tableName;
}

void ExpectEveryCaseHolds(const CaseTableName& table)
{
    MonoClass* const runner = ScriptAssemblyClass("TamsoTests", "CaseTables");
    ASSERT_NE(runner, nullptr);
    MonoDomain* const domain = mono_domain_get();
    MonoArray* const failures = reinterpret_cast<MonoArray*>(
        CallStatic(runner, "Run", {mono_string_new(domain, table.className), mono_string_new(domain, table.tableName)}));
    ASSERT_NE(failures, nullptr);
    // All lines are joined before the check, so one failed expectation shows every failing case;
    // an empty array passes.
    std::string text;
    for (uintptr_t i = 0; i < mono_array_length(failures); ++i)
        text += ToStdString(mono_array_get(failures, MonoString*, i)) + "\n";
    EXPECT_EQ(text, "");
}
}
