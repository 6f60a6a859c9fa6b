/*
 * Checks that turning a managed string into a shader property index gives the same index native
 * code gets for that name. The fixture starts the managed runtime when it isn't running yet,
 * because the strings can't be made without it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Bindings/Graphics/Shaders/PropertyNameConversion.h"
#include "Support/ScriptingStartup.h"

namespace
{
// Starts the runtime once per process, for the managed strings; it shuts down after the last test.
class ScriptingPropertyName : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A runtime that is already running in this process is reused.
        if (!IsMonoRuntimeRunning())
        {
            ASSERT_TRUE(InitializeMonoRuntime({TAMSO_TEST_CLASS_LIBRARY_DIR}, TAMSO_TEST_CLASS_LIBRARY_DIR));
            TestSupport::ShutDownScriptingAfterTheLastTest();
        }
    }

    static int Native(const char* name)
    {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    }
};
}

TEST_F(ScriptingPropertyName, NullNamesNothing)
{
    EXPECT_EQ(ScriptingStringToFastPropertyName(nullptr), -1);
}

TEST_F(ScriptingPropertyName, SameIndexAsTheNativeName)
{
    const std::string longName = "_Long" + std::string(300, 'x');
    // The list mixes plain ASCII, two- and three-byte UTF-8 characters and a name over 300 bytes
    // long. The third literal is split before its last letter because a hex escape takes in every
    // hex digit that follows, so e would become part of \x9F.
    const char* const names[] = {"_ScriptColor", "tamso_LightColor2", "_Gr\xC3\xBC\xC3\x9F" "e", longName.c_str(),
                                 "_Long\xE2\x82\xAC"};
    for (const char* name : names)
    {
        const int managed = ScriptingStringToFastPropertyName(CreateScriptingString(name));
        EXPECT_EQ(managed, Native(name)) << name;
        EXPECT_NE(managed, -1);
    }
    // The managed lookup registers new names as the native one does.
    const int fresh = ScriptingStringToFastPropertyName(CreateScriptingString("_FirstSeenFromScript"));
    EXPECT_EQ(Native("_FirstSeenFromScript"), fresh);
}
