#include "Tools/DataBuilder/ScriptFieldValues.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/FieldTransfer/ScriptFieldRules.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A description names record elements up to this index.
const uint32_t kMostRecordElements = 65535;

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

// A value type made of fields of one kind only: floats (a vector, a colour, a rectangle, a
// rotation) or bytes (a 32-bit colour). Its fields take one number each, in field order.
struct ValueShape
{
    int fields = 0;  // 0: a value type of no such kind
    bool bytes = false;

    size_t FieldSize() const { return bytes ? 1 : sizeof(float); }
    size_t Size() const { return fields * FieldSize(); }
};

ValueShape ShapeOf(MonoClass* valueClass)
{
    ValueShape shape;
    int kind = 0;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(valueClass, &iterator))
    {
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
            continue;
        const int code = mono_type_get_type(mono_field_get_type(field));
        if ((code != MONO_TYPE_R4 && code != MONO_TYPE_U1) || (kind != 0 && code != kind))
            return ValueShape();
        kind = code;
        ++shape.fields;
    }
    shape.bytes = kind == MONO_TYPE_U1;
    return shape;
}

// The words as the fields of value types of the shape one after the other, packed as the runtime
// lays them out; false for a word that is no number of the fields' kind (bytes 0 to 255).
bool ParseShapedValues(const std::vector<std::string_view>& words, const ValueShape& shape, std::vector<uint8_t>& packed)
{
    packed.resize(words.size() * shape.FieldSize());
    for (size_t i = 0; i < words.size(); ++i)
    {
        if (shape.bytes)
        {
            if (!ParseNumber(words[i], packed[i]))
                return false;
            continue;
        }
        float value = 0.0f;
        if (!ParseNumber(words[i], value))
            return false;
        std::memcpy(&packed[i * sizeof(float)], &value, sizeof(float));
    }
    return true;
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

    // A vector, colour, 32-bit colour or rectangle: its numbers in field order.
    bool SetShaped(MonoClass* valueClass)
    {
        const ValueShape shape = ShapeOf(valueClass);
        std::vector<uint8_t> packed;
        if (shape.fields == 0)
            return Refuse("is of a value type that takes no value here");
        const std::vector<std::string_view> words = Words(m_Description.value);
        if (words.size() != static_cast<size_t>(shape.fields) || !ParseShapedValues(words, shape, packed))
            return Refuse(FormatString(shape.bytes ? "is not %d numbers from 0 to 255" : "is not %d numbers", shape.fields).c_str());
        mono_field_set_value(m_Instance, m_Field, packed.data());
        return true;
    }

    // Vectors, colours, 32-bit colours or rectangles one after the other, their numbers separated by
    // blanks.
    bool SetShapedArray(MonoClass* elementClass)
    {
        const ValueShape shape = ShapeOf(elementClass);
        std::vector<uint8_t> packed;
        if (shape.fields == 0)
            return Refuse("is an array of a value type that takes no value here");
        const std::vector<std::string_view> words = Words(m_Description.value);
        if (words.size() % shape.fields != 0 || !ParseShapedValues(words, shape, packed))
            return Refuse(FormatString(shape.bytes ? "is not a whole number of elements of %d numbers from 0 to 255"
                                                   : "is not a whole number of elements of %d numbers",
                                       shape.fields)
                              .c_str());
        const size_t elements = words.size() / shape.fields;
        MonoArray* array = mono_array_new(mono_domain_get(), elementClass, elements);
        for (size_t i = 0; i < elements; ++i)
            std::memcpy(mono_array_addr_with_size(array, shape.Size(), i), &packed[i * shape.Size()], shape.Size());
        mono_field_set_value(m_Instance, m_Field, array);
        return true;
    }

    bool SetArray(MonoClass* elementClass, const FieldReferenceLookup& lookup)
    {
        const int code = mono_type_get_type(mono_class_get_type(elementClass));
        if (code == MONO_TYPE_VALUETYPE)
            return SetShapedArray(elementClass);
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

namespace
{
// The serializable record the field of the instance holds, made when it is null; null, with the
// fault, for a field of another type.
MonoObject* RecordOf(MonoObject* instance, MonoClassField* field, const BundleScriptField& description, EngineString& fault)
{
    MonoClass* recordClass = mono_class_from_mono_type(mono_field_get_type(field));
    if (mono_type_get_type(mono_field_get_type(field)) != MONO_TYPE_CLASS || !IsSerializableScriptClass(AsScripting(recordClass)))
    {
        fault = FormatString("the field '%s' has a part that is no serializable record", description.name.c_str());
        return nullptr;
    }
    MonoObject* record = nullptr;
    mono_field_get_value(instance, field, &record);
    if (record == nullptr)
    {
        record = AsMono(CreateConstructedScriptObject(AsScripting(recordClass)));
        mono_field_set_value(instance, field, record);
    }
    return record;
}

// The element index of a path, up to the most a description names; false, with the fault, for
// anything else.
bool ParseElementIndex(std::string_view indexText, const BundleScriptField& description, uint32_t& index, EngineString& fault)
{
    if (ParseNumber(indexText, index) && index <= kMostRecordElements)
        return true;
    fault = FormatString("the field '%s' has an element index that is no number below %u", description.name.c_str(),
                         kMostRecordElements + 1);
    return false;
}

bool IsRecordClass(MonoClass* klass)
{
    return mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_CLASS && IsSerializableScriptClass(AsScripting(klass));
}

// Element index of the array of records the field of the instance holds, the array grown to hold
// it and the element made when it is null; null, with the fault, for anything else.
MonoObject* RecordElementOf(MonoObject* instance, MonoClassField* field, std::string_view indexText,
                            const BundleScriptField& description, EngineString& fault)
{
    MonoClass* arrayClass = mono_class_from_mono_type(mono_field_get_type(field));
    MonoClass* elementClass = mono_class_get_element_class(arrayClass);
    uint32_t index = 0;
    if (!ParseElementIndex(indexText, description, index, fault))
        return nullptr;
    if (!IsRecordClass(elementClass))
    {
        fault = FormatString("the field '%s' indexes an array of no serializable record", description.name.c_str());
        return nullptr;
    }
    MonoArray* array = nullptr;
    mono_field_get_value(instance, field, &array);
    const uintptr_t length = array != nullptr ? mono_array_length(array) : 0;
    if (index >= length)
    {
        MonoArray* grown = mono_array_new(mono_domain_get(), elementClass, index + 1);
        for (uintptr_t i = 0; i < length; ++i)
            mono_array_setref(grown, i, mono_array_get(array, MonoObject*, i));
        mono_field_set_value(instance, field, grown);
        array = grown;
    }
    MonoObject* element = mono_array_get(array, MonoObject*, index);
    if (element == nullptr)
    {
        element = AsMono(CreateConstructedScriptObject(AsScripting(elementClass)));
        mono_array_setref(array, index, element);
    }
    return element;
}

// Element index of the list of records the field of the instance holds, through the list's own
// methods: the list made when it is null, new records added up to the index, the element made
// when it is null; null, with the fault, for anything else.
MonoObject* RecordListElementOf(MonoObject* instance, MonoClassField* field, std::string_view indexText,
                                const BundleScriptField& description, EngineString& fault)
{
    MonoClass* listClass = mono_class_from_mono_type(mono_field_get_type(field));
    MonoMethod* count = mono_class_get_method_from_name(listClass, "get_Count", 0);
    MonoMethod* getItem = mono_class_get_method_from_name(listClass, "get_Item", 1);
    MonoMethod* setItem = mono_class_get_method_from_name(listClass, "set_Item", 2);
    MonoMethod* add = mono_class_get_method_from_name(listClass, "Add", 1);
    if (count == nullptr || getItem == nullptr || setItem == nullptr || add == nullptr)
    {
        fault = FormatString("the field '%s' indexes a generic class that is no list", description.name.c_str());
        return nullptr;
    }
    uint32_t index = 0;
    if (!ParseElementIndex(indexText, description, index, fault))
        return nullptr;
    void* iterator = nullptr;
    MonoClass* elementClass = mono_class_from_mono_type(mono_signature_get_params(mono_method_signature(add), &iterator));
    if (!IsRecordClass(elementClass))
    {
        fault = FormatString("the field '%s' indexes a list of no serializable record", description.name.c_str());
        return nullptr;
    }
    MonoObject* list = nullptr;
    mono_field_get_value(instance, field, &list);
    if (list == nullptr)
    {
        list = AsMono(CreateConstructedScriptObject(AsScripting(listClass)));
        mono_field_set_value(instance, field, list);
    }
    while (*static_cast<int32_t*>(mono_object_unbox(mono_runtime_invoke(count, list, nullptr, nullptr))) <= static_cast<int32_t>(index))
    {
        void* arguments[] = {CreateConstructedScriptObject(AsScripting(elementClass))};
        mono_runtime_invoke(add, list, arguments, nullptr);
    }
    int32_t position = static_cast<int32_t>(index);
    void* at[] = {&position};
    MonoObject* element = mono_runtime_invoke(getItem, list, at, nullptr);
    if (element == nullptr)
    {
        element = AsMono(CreateConstructedScriptObject(AsScripting(elementClass)));
        void* arguments[] = {&position, element};
        mono_runtime_invoke(setItem, list, arguments, nullptr);
    }
    return element;
}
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
    // A dotted path walks into records, and into arrays of records by element index.
    std::string_view path = field.name;
    MonoClassField* classField = nullptr;
    while (true)
    {
        const size_t dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        classField = mono_class_get_field_from_name(mono_object_get_class(instance), std::string(part).c_str());
        if (classField == nullptr)
        {
            fault = FormatString("the script has no field '%s'", field.name.c_str());
            return false;
        }
        if (dot == std::string_view::npos)
            break;
        path = path.substr(dot + 1);
        const int code = mono_type_get_type(mono_field_get_type(classField));
        if (code == MONO_TYPE_SZARRAY || code == MONO_TYPE_GENERICINST)
        {
            const size_t next = path.find('.');
            if (next == std::string_view::npos)
            {
                fault = FormatString("the field '%s' names an element but none of its fields", field.name.c_str());
                return false;
            }
            instance = code == MONO_TYPE_SZARRAY ? RecordElementOf(instance, classField, path.substr(0, next), field, fault)
                                                 : RecordListElementOf(instance, classField, path.substr(0, next), field, fault);
            path = path.substr(next + 1);
        }
        else
        {
            instance = RecordOf(instance, classField, field, fault);
        }
        if (instance == nullptr)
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
        case MONO_TYPE_VALUETYPE:
            return setter.SetShaped(fieldClass);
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
