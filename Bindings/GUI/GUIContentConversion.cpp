#include "Runtime/IMGUI/GUIStyle.h"

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Log.h"

namespace
{
template<class T>
T ReadField(MonoObject* object, const char* name)
{
    T value{};
    if (MonoClassField* const field = mono_class_get_field_from_name(mono_object_get_class(object), name))
        mono_field_get_value(object, field, &value);
    return value;
}

UTF16String CopyManagedString(MonoString* text)
{
    if (text == nullptr)
        return UTF16String();
    const UTF16String borrowed = UTF16String::Borrow(reinterpret_cast<const char16_t*>(mono_string_chars(text)),
                                                     mono_string_length(text));
    return UTF16String(borrowed);
}
}

namespace
{
// Converts the managed content into the scratch record, emptied first.
GUIContent& FillGUIContentFromScripting(ScriptingObjectPtr managedContent, GUIContent& scratch)
{
    scratch.text = UTF16String();
    scratch.tooltip = UTF16String();
    scratch.image = 0;
    MonoObject* const content = AsMono(managedContent);
    if (content == nullptr)
    {
        LogStringToConsole("GUIContent is null. Use GUIContent.none.", 0, "", 0, kScriptingWarning);
        return scratch;
    }
    scratch.text = CopyManagedString(ReadField<MonoString*>(content, "m_Text"));
    scratch.tooltip = CopyManagedString(ReadField<MonoString*>(content, "m_Tooltip"));
    const ScriptingObjectPtr image = reinterpret_cast<ScriptingObjectPtr>(ReadField<MonoObject*>(content, "m_Image"));
    if (image == nullptr)
        return scratch;
    Object* native = GetCachedPtrFromScriptingWrapper(image);
    if (native == nullptr)
        native = Object::IDToPointer(GetInstanceIDFromScriptingWrapper(image));
    if (native != nullptr && Object::IsDerivedFromClassID(native->GetClassID(), ClassID(Texture)))
        scratch.image = native->GetInstanceID();
    return scratch;
}
}

GUIContent& GetTempGUIContentFromScripting(ScriptingObjectPtr managedContent)
{
    static GUIContent s_Content;
    return FillGUIContentFromScripting(managedContent, s_Content);
}

GUIContent& GetPrefixLabelGUIContentFromScripting(ScriptingObjectPtr managedContent)
{
    static GUIContent s_Content;
    return FillGUIContentFromScripting(managedContent, s_Content);
}
