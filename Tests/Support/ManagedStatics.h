#pragma once

#include <string>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

// Static fields of test scripts, read and written from the tests.
namespace TestSupport
{
MonoObject* GetStaticObject(MonoClass* klass, const char* field);
// A static field of a value type: a number, a bool, or a struct laid out as T; T{} when the
// class has no such field.
template<class T>
T GetStaticValue(MonoClass* klass, const char* field)
{
    T value{};
    MonoClassField* found = mono_class_get_field_from_name(klass, field);
    if (found != nullptr)
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), found, &value);
    return value;
}
// value as mono_field_static_set_value takes it: a reference, or a pointer to the value.
void SetStaticField(MonoClass* klass, const char* field, void* value);
// The text of a managed string; empty for null.
std::string ToStdString(MonoString* text);
}
