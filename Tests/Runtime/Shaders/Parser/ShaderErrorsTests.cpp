/*
 * Checks how the error list sorts its records, drops duplicates and tells errors from warnings. A
 * record is identified by line and message alone, so for a repeated report the first one decides
 * whether it counts as a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/Parser/ShaderErrors.h"

namespace
{
// Turns the records into "line kind message" strings in list order, so one comparison covers
// content and order together.
std::vector<std::string> Describe(const ShaderErrors& errors)
{
    std::vector<std::string> records;
    for (const ShaderError& error : errors.GetErrors())
        records.push_back(std::to_string(error.line) + (error.warning ? " warning " : " error ") + error.message.c_str());
    return records;
}

TEST(ShaderErrors, OrderedByLineThenMessageWithoutDuplicates)
{
    ShaderErrors errors;
    errors.AddShaderError("b", 3, false);
    errors.AddShaderError("a", 3, true);
    errors.AddShaderError("z", -1, true);
    errors.AddShaderError("a", 3, false);  // same line and message: the first record stays
    errors.AddShaderError("a", 0, false);
    errors.AddShaderError("B", 3, false);
    EXPECT_EQ(Describe(errors), (std::vector<std::string>{"-1 warning z", "0 error a", "3 error B", "3 warning a",
                                                          "3 error b"}));
}

TEST(ShaderErrors, HasErrorsOnlyForNonWarnings)
{
    ShaderErrors errors;
    EXPECT_FALSE(errors.HasErrors());
    errors.AddShaderError("just a warning", 1, true);
    EXPECT_FALSE(errors.HasErrors());
    // Has the same line and message as the warning above, so it is dropped and the list still
    // holds no error.
    errors.AddShaderError("just a warning", 1, false);
    EXPECT_FALSE(errors.HasErrors());
    errors.AddShaderError("an error", 1, false);
    EXPECT_TRUE(errors.HasErrors());
    errors.Clear();
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_FALSE(errors.HasErrors());
}
}
