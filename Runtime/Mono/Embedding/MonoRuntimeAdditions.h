#pragma once

#include "Runtime/Mono/Embedding/MonoHandles.h"

// The engine's additions to the CLI runtime: core-library internal calls, two process-wide
// settings and two class queries of script serialization.
extern "C" {
MonoString* mono_tamso_get_embedding_host_name();
void mono_tamso_write_to_log(MonoString* text);
mono_bool mono_tamso_get_socket_security_enabled();
void mono_tamso_set_socket_security_enabled(mono_bool enabled);
void mono_tamso_set_security_mode(int mode);
mono_bool mono_tamso_class_is_interface(MonoClass* klass);
mono_bool mono_tamso_class_is_abstract(MonoClass* klass);
}

// Enters the three core-library internal calls; Debian's runtime has no built-in entries for them.
void RegisterRuntimeAdditionInternalCalls();
