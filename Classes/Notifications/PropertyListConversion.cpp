#include "Classes/Notifications/PropertyListConversion.h"

#include <cstring>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"

namespace
{
constexpr double kTicksPerSecond = 10000000.0;

MonoClass* CorlibClass(const char* nameSpace, const char* name)
{
    return mono_class_from_name(mono_get_corlib(), nameSpace, name);
}

// A method of an interface as one object implements it, looked up once for many calls.
class InterfaceMethod
{
public:
    InterfaceMethod(MonoObject* object, MonoClass* interfaceClass, const char* name, int argumentCount) : m_Object(object)
    {
        MonoMethod* const declared = object != nullptr ? mono_class_get_method_from_name(interfaceClass, name, argumentCount) : nullptr;
        m_Method = declared != nullptr ? mono_object_get_virtual_method(object, declared) : nullptr;
    }

    // The result; null after an exception or for an object without the method.
    MonoObject* Call(void** arguments = nullptr) const
    {
        if (m_Method == nullptr)
            return nullptr;
        MonoObject* raised = nullptr;
        MonoObject* const result = mono_runtime_invoke(m_Method, m_Object, arguments, &raised);
        return raised == nullptr ? result : nullptr;
    }

private:
    MonoObject* m_Object;
    MonoMethod* m_Method = nullptr;
};

MonoClass* CollectionsClass(const char* name)
{
    return CorlibClass("System.Collections", name);
}

// Whether an enumerator's MoveNext moved on.
bool Moved(MonoObject* moved)
{
    return moved != nullptr && *static_cast<bool*>(mono_object_unbox(moved));
}

MonoObject* NewCollection(const char* name)
{
    MonoObject* const collection = mono_object_new(mono_domain_get(), CollectionsClass(name));
    mono_runtime_object_init(collection);
    return collection;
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
            const InterfaceMethod add(table, CollectionsClass("IDictionary"), "Add", 2);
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
                add.Call(arguments);
            }
            result = table;
            return true;
        }
        case PropertyList::Type::kArray:
        {
            MonoObject* const list = NewCollection("ArrayList");
            const InterfaceMethod add(list, CollectionsClass("IList"), "Add", 1);
            for (const PropertyList& element : value.GetElements())
            {
                MonoObject* converted = nullptr;
                if (!ToManaged(element, converted))
                    return false;
                if (converted == nullptr)
                    continue;
                void* arguments[] = {converted};
                add.Call(arguments);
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
            const InterfaceMethod add(list, CollectionsClass("IList"), "Add", 1);
            for (uint8_t byte : value.GetData())
            {
                void* arguments[] = {Box<uint8_t>(mono_get_byte_class(), byte)};
                add.Call(arguments);
            }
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

// Containers nest at most this deep; a deeper value, or one holding itself, converts to nothing.
constexpr int kMaxNesting = 64;

bool ToPropertyList(MonoObject* value, int depth, std::optional<PropertyList>& result);

bool DictionaryToPropertyList(MonoObject* value, int depth, std::optional<PropertyList>& result)
{
    MonoObject* const enumerator = InterfaceMethod(value, CollectionsClass("IDictionary"), "GetEnumerator", 0).Call();
    MonoClass* const entries = CollectionsClass("IDictionaryEnumerator");
    const InterfaceMethod moveNext(enumerator, CollectionsClass("IEnumerator"), "MoveNext", 0);
    const InterfaceMethod key(enumerator, entries, "get_Key", 0);
    const InterfaceMethod entryValue(enumerator, entries, "get_Value", 0);
    PropertyList converted = PropertyList::Dictionary();
    while (Moved(moveNext.Call()))
    {
        MonoObject* const name = key.Call();
        if (name == nullptr || !IsInstance(name, mono_get_string_class()))
            return false;
        std::optional<PropertyList> element;
        if (!ToPropertyList(entryValue.Call(), depth, element))
            return false;
        if (element)
            converted.Set(PropertyList::String(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(name))), std::move(*element));
    }
    result = std::move(converted);
    return true;
}

bool ListToPropertyList(MonoObject* value, int depth, std::optional<PropertyList>& result)
{
    MonoObject* const counted = InterfaceMethod(value, CollectionsClass("ICollection"), "get_Count", 0).Call();
    const int count = counted != nullptr ? Unboxed<int32_t>(counted) : 0;
    int32_t first = 0;
    void* firstArguments[] = {&first};
    MonoObject* const head = count > 0 ? InterfaceMethod(value, CollectionsClass("IList"), "get_Item", 1).Call(firstArguments) : nullptr;
    const bool isData = head != nullptr && mono_object_get_class(head) == mono_get_byte_class();
    MonoObject* const enumerator = InterfaceMethod(value, CollectionsClass("IEnumerable"), "GetEnumerator", 0).Call();
    MonoClass* const elements = CollectionsClass("IEnumerator");
    const InterfaceMethod moveNext(enumerator, elements, "MoveNext", 0);
    const InterfaceMethod current(enumerator, elements, "get_Current", 0);
    std::vector<uint8_t> bytes;
    PropertyList array = PropertyList::Array();
    while (Moved(moveNext.Call()))
    {
        MonoObject* const element = current.Call();
        if (isData)
        {
            if (element == nullptr || mono_object_get_class(element) != mono_get_byte_class())
                return false;
            bytes.push_back(Unboxed<uint8_t>(element));
            continue;
        }
        std::optional<PropertyList> converted;
        if (!ToPropertyList(element, depth, converted))
            return false;
        if (converted)
            array.Append(std::move(*converted));
    }
    result = isData ? PropertyList::Data(std::move(bytes)) : std::move(array);
    return true;
}

bool ToPropertyList(MonoObject* value, int depth, std::optional<PropertyList>& result)
{
    result.reset();
    if (value == nullptr)
        return true;
    MonoClass* const klass = mono_object_get_class(value);
    const bool isDictionary = IsInstance(value, CollectionsClass("IDictionary"));
    const bool isList = !isDictionary && IsInstance(value, CollectionsClass("IList"));
    if ((isDictionary || isList) && depth >= kMaxNesting)
        return false;
    if (isDictionary)
        return DictionaryToPropertyList(value, depth + 1, result);
    if (isList)
        return ListToPropertyList(value, depth + 1, result);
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
    return ToPropertyList(AsMono(value), 0, result);
}
