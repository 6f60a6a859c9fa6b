#pragma once

#include <string>

#include "Runtime/Mono/MonoIncludes.h"

// Static fields of test scripts, read and written from the tests.
namespace TestSupport
{
MonoObject* GetStaticObject(MonoClass* klass, const char* field);
// value as mono_field_static_set_value takes it: a reference, or a pointer to the value.
void SetStaticField(MonoClass* klass, const char* field, void* value);
// The text of a managed string; empty for null.
std::string ToStdString(MonoString* text);
}
