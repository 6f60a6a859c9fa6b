#include "Classes/PropertyListConversion.h"

#include <cstring>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingHandles.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
constexpr double kTicksPerSecond = 10000000.0;

MonoClass* CorlibClass(const char* nameSpace, const char* name)
{
    return mono_class_from_name(mono_get_corlib(), nameSpace, name);
}

// The result of the method of the interface as the object implements it; null after an
// exception.
MonoObject* CallInterface(MonoObject* object, MonoClass* interfaceClass, const char* name, int argumentCount, void** arguments)
{
    MonoMethod* const declared = mono_class_get_method_from_name(interfaceClass, name, argumentCount);
    MonoMethod* const method = declared != nullptr ? mono_object_get_virtual_method(object, declared) : nullptr;
    if (method == nullptr)
        return nullptr;
    MonoObject* raised = nullptr;
    MonoObject* const result = mono_runtime_invoke(method, object, arguments, &raised);
    return raised == nullptr ? result : nullptr;
}

bool MoveNext(MonoObject* enumerator)
{
    MonoObject* const moved = CallInterface(enumerator, CorlibClass("System.Collections", "IEnumerator"), "MoveNext", 0, nullptr);
    return moved != nullptr && *static_cast<bool*>(mono_object_unbox(moved));
}

MonoObject* NewCollection(const char* name)
{
    MonoObject* const collection = mono_object_new(mono_domain_get(), CorlibClass("System.Collections", name));
    mono_runtime_object_init(collection);
    return collection;
}

void AddTo(MonoObject* list, MonoObject* element)
{
    void* arguments[] = {element};
    CallInterface(list, CorlibClass("System.Collections", "IList"), "Add", 1, arguments);
}

template <typename T>
MonoObject* Box(MonoClass* klass, T value)
{
    return mono_value_box(mono_domain_get(), klass, &value);
}

MonoObject* MakeDate(double secondsSince2001)
{
    // The binary form of a DateTime of kind Utc: the ticks with bit 62 set.
    constexpr int64_t kUtcKind = int64_t(1) << 62;
    MonoMethod* const fromBinary = mono_class_get_method_from_name(CorlibClass("System", "DateTime"), "FromBinary", 1);
    if (fromBinary == nullptr)
        return nullptr;
    int64_t binary = (static_cast<int64_t>(secondsSince2001 * kTicksPerSecond) + kTicksAt2001) | kUtcKind;
    void* arguments[] = {&binary};
    MonoObject* raised = nullptr;
    MonoObject* const date = mono_runtime_invoke(fromBinary, nullptr, arguments, &raised);
    return raised == nullptr ? date : nullptr;
}

MonoObject* MakeNumber(const PropertyList& value)
{
    switch (value.GetNumberType())
    {
        case 'c': return Box<bool>(mono_get_boolean_class(), value.GetBool());
        case 'd': return Box<double>(mono_get_double_class(), value.GetReal());
        case 'f': return Box<float>(mono_get_single_class(), static_cast<float>(value.GetReal()));
        case 'i': return Box<int32_t>(mono_get_int32_class(), static_cast<int32_t>(value.GetInteger()));
        case 'q': return Box<int64_t>(mono_get_int64_class(), value.GetInteger());
        default: return nullptr;
    }
}

bool ToManaged(const PropertyList& value, MonoObject*& result)
{
    result = nullptr;
    switch (value.GetType())
    {
        case PropertyList::Type::kDictionary:
        {
            MonoObject* const table = NewCollection("Hashtable");
            MonoClass* const dictionary = CorlibClass("System.Collections", "IDictionary");
            for (const PropertyList::Entry& entry : value.GetEntries())
            {
                if (entry.first.GetType() != PropertyList::Type::kString)
                    return false;
                MonoObject* element = nullptr;
                if (!ToManaged(entry.second, element))
                    return false;
                if (element == nullptr)
                    continue;
                void* arguments[] = {CreateScriptingStringFromStdString(entry.first.GetString()), element};
                CallInterface(table, dictionary, "Add", 2, arguments);
            }
            result = table;
            return true;
        }
        case PropertyList::Type::kArray:
        {
            MonoObject* const list = NewCollection("ArrayList");
            for (const PropertyList& element : value.GetElements())
            {
                MonoObject* converted = nullptr;
                if (!ToManaged(element, converted))
                    return false;
                if (converted != nullptr)
                    AddTo(list, converted);
            }
            result = list;
            return true;
        }
        case PropertyList::Type::kString:
            result = reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(value.GetString()));
            return true;
        case PropertyList::Type::kData:
        {
            MonoObject* const list = NewCollection("ArrayList");
            for (uint8_t byte : value.GetData())
                AddTo(list, Box<uint8_t>(mono_get_byte_class(), byte));
            result = list;
            return true;
        }
        case PropertyList::Type::kDate:
            result = MakeDate(value.GetDate());
            return result != nullptr;
        case PropertyList::Type::kNumber:
            result = MakeNumber(value);
            return true;
        case PropertyList::Type::kUnsupported:
            return false;
    }
    return false;
}

bool IsInstance(MonoObject* object, MonoClass* klass)
{
    return mono_object_isinst(object, klass) != nullptr;
}

template <typename T>
T Unboxed(MonoObject* object)
{
    T value;
    std::memcpy(&value, mono_object_unbox(object), sizeof(T));
    return value;
}

bool ToPropertyList(MonoObject* value, std::optional<PropertyList>& result);

bool DictionaryToPropertyList(MonoObject* value, std::optional<PropertyList>& result)
{
    MonoClass* const dictionary = CorlibClass("System.Collections", "IDictionary");
    MonoClass* const entries = CorlibClass("System.Collections", "IDictionaryEnumerator");
    MonoObject* const enumerator = CallInterface(value, dictionary, "GetEnumerator", 0, nullptr);
    PropertyList converted = PropertyList::Dictionary();
    while (enumerator != nullptr && MoveNext(enumerator))
    {
        MonoObject* const key = CallInterface(enumerator, entries, "get_Key", 0, nullptr);
        if (key == nullptr || !IsInstance(key, mono_get_string_class()))
            return false;
        std::optional<PropertyList> element;
        if (!ToPropertyList(CallInterface(enumerator, entries, "get_Value", 0, nullptr), element))
            return false;
        if (element)
            converted.Set(PropertyList::String(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(key))), std::move(*element));
    }
    result = std::move(converted);
    return true;
}

bool ListToPropertyList(MonoObject* value, std::optional<PropertyList>& result)
{
    MonoClass* const list = CorlibClass("System.Collections", "IList");
    MonoClass* const collection = CorlibClass("System.Collections", "ICollection");
    MonoClass* const enumerable = CorlibClass("System.Collections", "IEnumerable");
    MonoObject* const counted = CallInterface(value, collection, "get_Count", 0, nullptr);
    const int count = counted != nullptr ? Unboxed<int32_t>(counted) : 0;
    int32_t first = 0;
    void* firstArguments[] = {&first};
    MonoObject* const head = count > 0 ? CallInterface(value, list, "get_Item", 1, firstArguments) : nullptr;
    const bool isData = head != nullptr && mono_object_get_class(head) == mono_get_byte_class();
    MonoObject* const enumerator = CallInterface(value, enumerable, "GetEnumerator", 0, nullptr);
    MonoClass* const elements = CorlibClass("System.Collections", "IEnumerator");
    std::vector<uint8_t> bytes;
    PropertyList array = PropertyList::Array();
    while (enumerator != nullptr && MoveNext(enumerator))
    {
        MonoObject* const element = CallInterface(enumerator, elements, "get_Current", 0, nullptr);
        if (isData)
        {
            if (element == nullptr || mono_object_get_class(element) != mono_get_byte_class())
                return false;
            bytes.push_back(Unboxed<uint8_t>(element));
            continue;
        }
        std::optional<PropertyList> converted;
        if (!ToPropertyList(element, converted))
            return false;
        if (converted)
            array.Append(std::move(*converted));
    }
    result = isData ? PropertyList::Data(std::move(bytes)) : std::move(array);
    return true;
}

bool ToPropertyList(MonoObject* value, std::optional<PropertyList>& result)
{
    result.reset();
    if (value == nullptr)
        return true;
    MonoClass* const klass = mono_object_get_class(value);
    if (IsInstance(value, CorlibClass("System.Collections", "IDictionary")))
        return DictionaryToPropertyList(value, result);
    if (IsInstance(value, CorlibClass("System.Collections", "IList")))
        return ListToPropertyList(value, result);
    if (klass == mono_get_string_class())
        result = PropertyList::String(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(value)));
    else if (klass == CorlibClass("System", "DateTime"))
    {
        MonoMethod* const universal = mono_class_get_method_from_name(klass, "ToUniversalTime", 0);
        MonoMethod* const ticks = mono_class_get_method_from_name(klass, "get_Ticks", 0);
        MonoObject* raised = nullptr;
        MonoObject* const utc = universal != nullptr ? mono_runtime_invoke(universal, mono_object_unbox(value), nullptr, &raised) : nullptr;
        MonoObject* const counted = utc != nullptr && ticks != nullptr ? mono_runtime_invoke(ticks, mono_object_unbox(utc), nullptr, &raised) : nullptr;
        if (counted == nullptr || raised != nullptr)
            return false;
        result = PropertyList::Date(static_cast<double>(Unboxed<int64_t>(counted) - kTicksAt2001) / kTicksPerSecond);
    }
    else if (klass == mono_get_int32_class())
        result = PropertyList::Int(Unboxed<int32_t>(value));
    else if (klass == mono_get_int64_class())
        result = PropertyList::Int64(Unboxed<int64_t>(value));
    else if (klass == mono_get_single_class())
        result = PropertyList::Float(Unboxed<float>(value));
    else if (klass == mono_get_double_class())
        result = PropertyList::Double(Unboxed<double>(value));
    else if (klass == mono_get_boolean_class())
        result = PropertyList::Bool(Unboxed<bool>(value));
    else
        return false;
    return true;
}
}

bool PropertyListToManaged(const PropertyList& value, ScriptingObjectPtr& result)
{
    MonoObject* converted = nullptr;
    const bool ok = ToManaged(value, converted);
    result = ok ? AsScripting(converted) : nullptr;
    return ok;
}

bool ManagedToPropertyList(ScriptingObjectPtr value, std::optional<PropertyList>& result)
{
    return ToPropertyList(AsMono(value), result);
}
