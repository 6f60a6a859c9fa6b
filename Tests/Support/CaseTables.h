#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The tables of cases of a suite's assembly: static methods taking a TamsoTests.CaseTable, run
// one test each by TamsoTests.CaseTables.Run.
namespace TestSupport
{
struct CaseTableName
{
    const char* className;
    const char* tableName;
};

void PrintTo(const CaseTableName& table, std::ostream* out);
// "Class_Table": the name of the table's test in INSTANTIATE_TEST_SUITE_P.
std::string CaseTableTestName(const testing::TestParamInfo<CaseTableName>& info);

// Runs the table in the suite's assembly; each failure line it gives is a test failure, and so is
// a runner that is missing or raises.
void ExpectEveryCaseHolds(const CaseTableName& table);
}
