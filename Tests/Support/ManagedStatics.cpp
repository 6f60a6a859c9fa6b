/*
 * Reads and writes static fields by name through the class's vtable in the current domain, and
 * converts managed strings to native ones.
 */
#include "Support/ManagedStatics.h"

namespace TestSupport
{
MonoObject* GetStaticObject(MonoClass* klass, const char* field)
{
    MonoObject* value = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, field),
                                &value);
    return value;
}

void SetStaticField(MonoClass* klass, const char* field, void* value)
{
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, field),
                                value);
}

std::string ToStdString(MonoString* text)
{
    char* utf8 = text != nullptr ? mono_string_to_utf8(text) : nullptr;
    const std::string result = utf8 != nullptr ? utf8 : "";
    // The UTF-8 buffer belongs to the caller, so it is freed once its text has been copied.
    mono_free(utf8);
    return result;
}
}
