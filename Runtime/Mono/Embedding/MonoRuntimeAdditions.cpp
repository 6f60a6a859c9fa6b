/*
 * Plain C functions, three of which RegisterRuntimeAdditionInternalCalls binds to core-library
 * method names so that managed code can call them. The settings are atomics, so threads need no
 * lock to change them, and the class queries work from the runtime's metadata alone.
 */
#include "Runtime/Mono/Embedding/MonoRuntimeAdditions.h"

#include <atomic>
#include <cstdio>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

namespace
{
const char* const kEmbeddingHostName = "mono";
std::atomic<bool> s_SocketSecurityEnabled{true};
std::atomic<int> s_SecurityMode{0};
}

extern "C" {

MonoString* mono_tamso_get_embedding_host_name()
{
    return mono_string_new(mono_domain_get(), kEmbeddingHostName);
}

void mono_tamso_write_to_log(MonoString* text)
{
    if (text != nullptr)
    {
        // The conversion returns a new buffer that the caller owns and must release with
        // mono_free.
        char* utf8 = mono_string_to_utf8(text);
        if (utf8 != nullptr)
        {
            std::fputs(utf8, stdout);
            mono_free(utf8);
        }
    }
    // Runs for null text too, so such a call only flushes.
    std::fflush(stdout);
}

mono_bool mono_tamso_get_socket_security_enabled()
{
    return s_SocketSecurityEnabled.load();
}

void mono_tamso_set_socket_security_enabled(mono_bool enabled)
{
    s_SocketSecurityEnabled.store(enabled != 0);
}

void mono_tamso_set_security_mode(int mode)
{
    s_SecurityMode.store(mode);
}

mono_bool mono_tamso_class_is_interface(MonoClass* klass)
{
    if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_INTERFACE) != 0)
        return true;
    // Generic parameters of types (VAR) and methods (MVAR) also count as interfaces: the T of
    // List<T> lacks the interface flag but gives true here.
    const int type = mono_type_get_type(mono_class_get_type(klass));
    return type == MONO_TYPE_VAR || type == MONO_TYPE_MVAR;
}

mono_bool mono_tamso_class_is_abstract(MonoClass* klass)
{
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0;
}

}

void RegisterRuntimeAdditionInternalCalls()
{
    mono_add_internal_call("System.Environment::get_EmbeddingHostName",
                           reinterpret_cast<const void*>(&mono_tamso_get_embedding_host_name));
    mono_add_internal_call("System.IO.TamsoLogWriter::WriteStringToTamsoLog(string)",
                           reinterpret_cast<const void*>(&mono_tamso_write_to_log));
    mono_add_internal_call("System.Environment::get_SocketSecurityEnabled",
                           reinterpret_cast<const void*>(&mono_tamso_get_socket_security_enabled));
}
