#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/MonoRuntimeAdditions.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "ScriptingTestEnvironment.h"

namespace
{
// Everything written to standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture() : m_File(std::tmpfile())
    {
        std::fflush(stdout);
        m_Saved = dup(fileno(stdout));
        dup2(fileno(m_File), fileno(stdout));
    }
    ~StdoutCapture()
    {
        Restore();
        std::fclose(m_File);
    }
    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(m_File);
        for (int c = std::fgetc(m_File); c != EOF; c = std::fgetc(m_File))
            text += static_cast<char>(c);
        return text;
    }

private:
    void Restore()
    {
        if (m_Saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_Saved, fileno(stdout));
        close(m_Saved);
        m_Saved = -1;
    }
    FILE* m_File;
    int m_Saved = -1;
};

TEST(RuntimeAdditions, LogWriterWritesTextUnchanged)
{
    StdoutCapture capture;
    mono_tamso_write_to_log(mono_string_new(mono_domain_get(), "100% done: %s %d\n"));
    EXPECT_EQ(capture.Text(), "100% done: %s %d\n");
}

TEST(RuntimeAdditions, EmbeddingHostNameIsMono)
{
    char* name = mono_string_to_utf8(mono_tamso_get_embedding_host_name());
    EXPECT_STREQ(name, "mono");
    mono_free(name);
}

TEST(RuntimeAdditions, RuntimeSettingsTurnSocketSecurityOff)
{
    ApplyScriptingRuntimeSettings();
    EXPECT_FALSE(mono_tamso_get_socket_security_enabled());
}

MonoClass* FieldClass(MonoClass* owner, const char* field)
{
    return mono_class_from_mono_type(mono_field_get_type(mono_class_get_field_from_name(owner, field)));
}

MonoClass* FirstParameterClass(MonoMethod* method)
{
    void* iterator = nullptr;
    return mono_class_from_mono_type(mono_signature_get_params(mono_method_signature(method), &iterator));
}

TEST(RuntimeAdditions, InterfaceQueryCoversGenericParameters)
{
    MonoClass* generic = ScriptingTest::TestClass("Generic`1");
    ASSERT_NE(generic, nullptr);
    EXPECT_TRUE(mono_tamso_class_is_interface(FieldClass(generic, "value")));
    EXPECT_TRUE(mono_tamso_class_is_interface(FirstParameterClass(mono_class_get_method_from_name(generic, "Method", 1))));
    EXPECT_TRUE(mono_tamso_class_is_interface(ScriptingTest::TestClass("IProbe")));
    EXPECT_FALSE(mono_tamso_class_is_interface(ScriptingTest::TestClass("AbstractBase")));
    EXPECT_FALSE(mono_tamso_class_is_interface(generic));
}

TEST(RuntimeAdditions, AbstractQueryReadsTheAbstractAttribute)
{
    EXPECT_TRUE(mono_tamso_class_is_abstract(ScriptingTest::TestClass("AbstractBase")));
    EXPECT_TRUE(mono_tamso_class_is_abstract(ScriptingTest::TestClass("IProbe")));
    EXPECT_FALSE(mono_tamso_class_is_abstract(ScriptingTest::TestClass("Generic`1")));
}
}
