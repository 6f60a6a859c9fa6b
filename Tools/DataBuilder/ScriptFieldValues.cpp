#include "Tools/DataBuilder/ScriptFieldValues.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptFieldRules.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// One int, float, bool or string value as the runtime takes it: numbers by address, strings as
// the object.
struct ScriptValue
{
    int32_t number = 0;
    float real = 0.0f;
    MonoBoolean boolean = 0;
    MonoString* text = nullptr;
    void* Argument(int code)
    {
        if (code == MONO_TYPE_I4)
            return &number;
        if (code == MONO_TYPE_R4)
            return &real;
        if (code == MONO_TYPE_BOOLEAN)
            return &boolean;
        return text;
    }
    static size_t Size(int code) { return code == MONO_TYPE_BOOLEAN ? sizeof(MonoBoolean) : 4; }
};

template<class T>
bool ParseNumber(std::string_view text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseValue(int code, std::string_view text, ScriptValue& value)
{
    switch (code)
    {
        case MONO_TYPE_I4:
            return ParseNumber(text, value.number);
        case MONO_TYPE_R4:
            return ParseNumber(text, value.real);
        case MONO_TYPE_BOOLEAN:
            value.boolean = text == "1" || text == "true";
            return value.boolean != 0 || text == "0" || text == "false";
        case MONO_TYPE_STRING:
            value.text = AsMono(CreateScriptingStringWithLength(text.data(), text.size()));
            return value.text != nullptr;
        default:
            return false;
    }
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min(text.find_first_of(" \t", start), text.size());
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

class FieldSetter
{
public:
    FieldSetter(MonoObject* instance, MonoClassField* field, const BundleScriptField& description, EngineString& fault)
        : m_Instance(instance), m_Field(field), m_Description(description), m_Fault(fault)
    {
    }

    bool SetScalar(int code)
    {
        ScriptValue value;
        if (!ParseValue(code, m_Description.value, value))
            return Refuse("is no value of its type");
        mono_field_set_value(m_Instance, m_Field, value.Argument(code));
        return true;
    }

    bool SetArray(MonoClass* elementClass, const FieldReferenceLookup& lookup)
    {
        const int code = mono_type_get_type(mono_class_get_type(elementClass));
        const std::vector<std::string_view> words = Words(m_Description.value);
        MonoArray* array = mono_array_new(mono_domain_get(), elementClass, words.size());
        for (size_t i = 0; i < words.size(); ++i)
        {
            if (code == MONO_TYPE_CLASS)
            {
                MonoObject* reference = ReferenceNamed(elementClass, words[i], lookup);
                if (reference == nullptr)
                    return false;
                mono_array_setref(array, i, reference);
                continue;
            }
            ScriptValue value;
            if (!ParseValue(code, words[i], value))
                return Refuse("has an element that is no value of its type");
            if (code == MONO_TYPE_STRING)
                mono_array_setref(array, i, value.text);
            else
                std::memcpy(mono_array_addr_with_size(array, ScriptValue::Size(code), i), value.Argument(code),
                            ScriptValue::Size(code));
        }
        mono_field_set_value(m_Instance, m_Field, array);
        return true;
    }

    // A list gets its elements through its own Clear and Add.
    bool SetList(MonoClass* listClass)
    {
        MonoMethod* clear = mono_class_get_method_from_name(listClass, "Clear", 0);
        MonoMethod* add = mono_class_get_method_from_name(listClass, "Add", 1);
        if (clear == nullptr || add == nullptr)
            return Refuse("is a generic class that is no list");
        void* iterator = nullptr;
        const int code = mono_type_get_type(mono_signature_get_params(mono_method_signature(add), &iterator));
        MonoObject* list = nullptr;
        mono_field_get_value(m_Instance, m_Field, &list);
        if (list == nullptr)
        {
            list = AsMono(CreateConstructedScriptObject(AsScripting(listClass)));
            mono_field_set_value(m_Instance, m_Field, list);
        }
        mono_runtime_invoke(clear, list, nullptr, nullptr);
        for (const std::string_view word : Words(m_Description.value))
        {
            ScriptValue value;
            if (!ParseValue(code, word, value))
                return Refuse("has an element that is no value of its type");
            void* arguments[] = {value.Argument(code)};
            mono_runtime_invoke(add, list, arguments, nullptr);
        }
        return true;
    }

    bool SetReference(MonoClass* fieldClass, const FieldReferenceLookup& lookup)
    {
        MonoObject* reference = ReferenceNamed(fieldClass, m_Description.value, lookup);
        if (reference == nullptr)
            return false;
        mono_field_set_value(m_Instance, m_Field, reference);
        return true;
    }

    // The named game object itself or its first component of the class, else the first named
    // asset of the class; null, with the fault, when none is of the class.
    MonoObject* ReferenceNamed(MonoClass* fieldClass, std::string_view name, const FieldReferenceLookup& lookup)
    {
        Tamso::GameObject* gameObject = lookup.gameObjectNamed(name);
        if (gameObject != nullptr)
        {
            MonoObject* own = AsMono(GetOrCreateScriptingWrapper(gameObject));
            if (own != nullptr && mono_object_isinst(own, fieldClass) != nullptr)
                return own;
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                MonoObject* wrapper = AsMono(GetOrCreateScriptingWrapper(gameObject->GetComponentPtrAtIndex(i)));
                if (wrapper != nullptr && mono_object_isinst(wrapper, fieldClass) != nullptr)
                    return wrapper;
            }
        }
        const std::vector<Object*> assets = lookup.assetNamed ? lookup.assetNamed(name) : std::vector<Object*>();
        for (Object* asset : assets)
        {
            MonoObject* wrapper = AsMono(GetOrCreateScriptingWrapper(asset));
            if (wrapper != nullptr && mono_object_isinst(wrapper, fieldClass) != nullptr)
                return wrapper;
        }
        if (gameObject != nullptr)
            Refuse("names a game object without a component of its class");
        else if (!assets.empty())
            Refuse("names an asset of another class");
        else if (name.find('/') != std::string_view::npos)
            Refuse("names no game object or asset of this file or of a file it names");
        else
            Refuse("names no game object or asset of this file");
        return nullptr;
    }

    bool Refuse(const char* why)
    {
        m_Fault = FormatString("the value '%s' of the field '%s' %s", m_Description.value.c_str(), m_Description.name.c_str(), why);
        return false;
    }

private:
    MonoObject* m_Instance;
    MonoClassField* m_Field;
    const BundleScriptField& m_Description;
    EngineString& m_Fault;
};
}

bool SetScriptFieldValue(MonoBehaviour& behaviour, const BundleScriptField& field, const FieldReferenceLookup& lookup,
                         EngineString& fault)
{
    MonoObject* instance = AsMono(behaviour.GetInstance());
    if (instance == nullptr)
    {
        fault = FormatString("the script of the field '%s' has no instance", field.name.c_str());
        return false;
    }
    MonoClassField* classField = mono_class_get_field_from_name(mono_object_get_class(instance), field.name.c_str());
    if (classField == nullptr)
    {
        fault = FormatString("the script has no field '%s'", field.name.c_str());
        return false;
    }
    MonoType* type = mono_field_get_type(classField);
    MonoClass* fieldClass = mono_class_from_mono_type(type);
    FieldSetter setter(instance, classField, field, fault);
    switch (mono_type_get_type(type))
    {
        case MONO_TYPE_I4:
        case MONO_TYPE_R4:
        case MONO_TYPE_BOOLEAN:
        case MONO_TYPE_STRING:
            return setter.SetScalar(mono_type_get_type(type));
        case MONO_TYPE_SZARRAY:
            return setter.SetArray(mono_class_get_element_class(fieldClass), lookup);
        case MONO_TYPE_GENERICINST:
            return setter.SetList(fieldClass);
        case MONO_TYPE_CLASS:
            return setter.SetReference(fieldClass, lookup);
        default:
            return setter.Refuse("is of a type that takes no value here");
    }
}
