/*
 * Carries script fields that are arrays or lists between managed memory and four kinds of
 * transfer: binary write, binary read, reference remapping and type tree generation. A field is
 * first resolved to the object and field that hold its item array, then its element type picks one
 * transfer routine, which branches at compile time on the kind of transfer. Most element kinds
 * pass through native temporaries, while elements of serializable script classes recurse into the
 * field walk one level deeper. A list object is stored back in its field only after its element
 * type proved supported.
 */
#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/FieldTransfer/ScriptFieldTransferInternal.h"
#include "Runtime/Mono/FieldTransfer/ScriptInstanceTransfer.h"
#include "Runtime/Mono/FieldTransfer/ScriptPPtrTransfer.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Bool arrays are transferred as uint8_t like byte arrays; in the type tree only this extra flag
// tells the two apart.
const TransferMetaFlags kBoolArrayFlags = kScriptFieldMetaFlag | kMetaFlagIntegerAsBool;

// One array or list field resolved: who holds the item array, in which field, and for a list
// where its element count lies.
struct ScriptArrayInfo
{
    // The script instance for an array field, the list object for a list field, and null when the
    // context has no instance.
    ScriptingObjectPtr holder = nullptr;
    ScriptingFieldPtr itemField = nullptr;
    MonoClass* elementClass = nullptr;
    int elementCode = 0;
    // Points at the count inside the managed list object, so a write through it changes the list
    // at once. Null for plain arrays.
    int32_t* count = nullptr;
    // Set only for a list field with an instance; it tells TransferScriptArrayField to store the
    // list back.
    ScriptingObjectPtr list = nullptr;

    MonoArray* GetItems() const
    {
        MonoArray* items = nullptr;
        if (holder != nullptr)
            mono_field_get_value(AsMono(holder), itemField, &items);
        return items;
    }
    // For a reference field the runtime takes the object pointer itself, not the address of a
    // variable holding it, unlike the read in GetItems.
    void SetItems(MonoArray* items) const { mono_field_set_value(AsMono(holder), itemField, items); }
    // The used elements: the list's count (never beyond its storage) or the array's length.
    int GetCount(MonoArray* items) const
    {
        // A list with storage for 4 and a count of 5 yields 4, and a count of -1 yields 0, so a
        // loop up to the result stays inside the storage.
        const int length = GetScriptingArraySize(AsScripting(items));
        return count != nullptr ? std::min(std::max(*count, 0), length) : length;
    }
    void SetCount(int value) const
    {
        if (count != nullptr)
            *count = value;
    }
    // A fresh array of that many elements becomes the items.
    MonoArray* ReplaceItems(int length) const
    {
        MonoArray* items = AsMono(CreateScriptingArray(AsScripting(elementClass), length));
        // The new array is stored in its holder before it is filled, so it can be reached from the
        // managed heap while later steps allocate element objects. Old elements are not carried
        // over.
        SetItems(items);
        SetCount(length);
        return items;
    }
};

// The list's storage and count are found by name in the runtime's List`1.
bool ResolveScriptArrayField(const ScriptTransferContext& context, ScriptingFieldPtr field, ScriptArrayInfo& info)
{
    MonoType* type = mono_field_get_type(field);
    const int code = mono_type_get_type(type);
    MonoType* arrayType = type;
    info.holder = context.instance;
    info.itemField = field;
    if (code == MONO_TYPE_GENERICINST)
    {
        ScriptingFieldPtr items = GetListStorageField(code, type);
        MonoClass* listClass = mono_class_from_mono_type(type);
        MonoClassField* size = items != nullptr ? mono_class_get_field_from_name(listClass, "_size") : nullptr;
        // A generic instance without a list's storage field or without a count field is no list,
        // and the whole field is skipped.
        if (size == nullptr)
            return false;
        // A list's items belong to the list object, not to the script instance. Without an
        // instance the holder stays null and only the types are resolved, which is all the type
        // tree needs.
        info.holder = nullptr;
        if (context.instance != nullptr)
        {
            MonoObject* list = nullptr;
            mono_field_get_value(AsMono(context.instance), field, &list);
            // A null list is replaced by a new constructed one, also when writing. It is not in
            // the instance's field yet; that happens at the end of TransferScriptArrayField.
            if (list == nullptr)
                list = AsMono(CreateConstructedScriptObject(AsScripting(listClass)));
            if (list == nullptr)
                return false;
            info.list = AsScripting(list);
            info.holder = info.list;
            // The runtime's field offset counts from the start of the object, header included, so
            // it is added to the object pointer directly.
            info.count = reinterpret_cast<int32_t*>(reinterpret_cast<char*>(list) + mono_field_get_offset(size));
        }
        info.itemField = items;
        arrayType = mono_field_get_type(items);
    }
    // Only one-dimensional, zero-based arrays pass; a field of type int[,] stops here.
    if (mono_type_get_type(arrayType) != MONO_TYPE_SZARRAY)
        return false;
    // The storage of a List<int> is an int[], so from here on a list and an array of the same
    // element look alike.
    info.elementClass = mono_class_get_element_class(mono_class_from_mono_type(arrayType));
    info.elementCode = mono_type_get_type(mono_class_get_type(info.elementClass));
    return true;
}

// An element of type name pptrType is an instance ID described as that PPtr; without one the
// element is described as its own type.
template<class TransferFunction, class Element>
void TransferArrayShape(TransferFunction& transfer, const char* name, const char* fieldType, const char* pptrType,
                        TransferMetaFlags fieldFlags, Element& element, bool align)
{
    // Nothing is counted here: a single element describes the layout of all of them, so the size
    // stays 0.
    int32_t size = 0;
    transfer.BeginTransfer(name, fieldType, nullptr, fieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
    // Instance IDs are int32_t, so the PPtr branch is compiled for that element type only. An
    // int32_t element with a null pptrType is still an ordinary integer.
    if constexpr (std::is_same_v<Element, int32_t>)
    {
        if (pptrType != nullptr)
            TransferTypedPPtr(transfer, element, "data", pptrType);
        else
            transfer.Transfer(element, "data");
    }
    else
        transfer.Transfer(element, "data");
    transfer.EndArrayTransfer();
    if (align)
        transfer.Align();
    transfer.EndTransfer();
}

// Elements whose managed bytes are their native bytes.
template<class Native, class TransferFunction>
void TransferPlainArray(TransferFunction& transfer, const ScriptArrayInfo& info, const char* name, TransferMetaFlags fieldFlags,
                        bool align)
{
    if constexpr (kIsTypeTree<TransferFunction>)
    {
        Native element{};
        TransferArrayShape(transfer, name, "vector", nullptr, fieldFlags, element, align);
    }
    else if constexpr (!kIsRemap<TransferFunction>)
    {
        // Remapping leaves this function without doing anything, since plain values hold no object
        // references.
        dynamic_array<Native> values(kMemTempAlloc);
        if constexpr (TransferFunction::IsWriting())
        {
            MonoArray* items = info.GetItems();
            // The elements may stay uninitialised because the copy below fills every one of them.
            values.resize_uninitialized(static_cast<size_t>(info.GetCount(items)));
            if (!values.empty())
                std::memcpy(values.data(), mono_array_addr_with_size(items, sizeof(Native), 0), values.size() * sizeof(Native));
        }
        transfer.Transfer(values, name);
        // Writer and reader must both align here, or the reader would look for the next field at a
        // different position.
        if (align)
            transfer.Align();
        if constexpr (TransferFunction::IsReading())
        {
            // This test comes after the transfer on purpose: without a holder the values are
            // dropped, but the stream has moved past the field.
            if (info.holder == nullptr)
                return;
            // The new array has exactly the stored length, so a list read this way ends with its
            // storage as long as its count.
            MonoArray* items = info.ReplaceItems(static_cast<int>(values.size()));
            if (!values.empty())
                std::memcpy(mono_array_addr_with_size(items, sizeof(Native), 0), values.data(), values.size() * sizeof(Native));
        }
    }
}

typedef std::vector<TempString, stl_allocator<TempString, kMemTempAlloc>> TempStringVector;

// The count, then each string followed by alignment.
void TransferAlignedStrings(StreamedBinaryWrite& transfer, TempStringVector& values)
{
    int32_t count = static_cast<int32_t>(values.size());
    transfer.TransferBasicData(count);
    // Each string is aligned separately, so the read overload must align after every string too
    // and not just once after the last.
    for (TempString& value : values)
    {
        transfer.Transfer(value, "data");
        transfer.Align();
    }
}

void TransferAlignedStrings(StreamedBinaryRead& transfer, TempStringVector& values)
{
    int32_t count = 0;
    transfer.TransferBasicData(count);
    values.clear();
    // The count is checked before memory is reserved for it, at four bytes or more per string: a
    // count of 1000 needs 4000 bytes left. Widening to 64 bits first keeps the product from
    // overflowing. A count that fails gives an empty array.
    if (count < 0 || !transfer.CheckBytesLeft(static_cast<uint64_t>(count) * sizeof(int32_t)))
        return;
    values.resize(static_cast<size_t>(count));
    for (TempString& value : values)
    {
        transfer.Transfer(value, "data");
        transfer.Align();
    }
    // Reading past the end discards all strings, not just the last, so a partly read array never
    // reaches the script.
    if (transfer.IsOutOfBounds())
        values.clear();
}

template<class TransferFunction>
void TransferStringArray(TransferFunction& transfer, const ScriptArrayInfo& info, const char* name)
{
    // Strings hold no object references, so remapping has nothing to do here.
    if constexpr (!kIsRemap<TransferFunction>)
    {
        TempStringVector values;
        if constexpr (TransferFunction::IsWriting())
        {
            MonoArray* items = info.GetItems();
            const int count = info.GetCount(items);
            values.resize(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
                values[i] = ScriptingStringToStdString(GetScriptingArrayStringElement(AsScripting(items), i)).c_str();
        }
        // TransferAlignedStrings has overloads for the two binary streams only. The type tree
        // describes the empty vector instead, and the compile-time branch keeps the other call
        // from being compiled for it.
        if constexpr (kIsTypeTree<TransferFunction>)
            transfer.Transfer(values, name, kScriptFieldMetaFlag);
        else
            TransferAlignedStrings(transfer, values);
        if constexpr (TransferFunction::IsReading())
        {
            if (info.holder == nullptr)
                return;
            MonoArray* items = info.ReplaceItems(static_cast<int>(values.size()));
            for (size_t i = 0; i < values.size(); ++i)
                SetScriptingArrayStringElement(AsScripting(items), static_cast<int>(i),
                                               CreateScriptingStringWithLength(values[i].data(), values[i].size()));
        }
    }
}

ScriptingObjectPtr ArrayElement(MonoArray* items, int index)
{
    return GetScriptingArrayObjectElement(AsScripting(items), index);
}

// The element's object, a new constructed one stored at its index when it is null.
ScriptingObjectPtr GetOrCreateArrayElement(const ScriptArrayInfo& info, MonoArray* items, int index)
{
    ScriptingObjectPtr element = ArrayElement(items, index);
    if (element == nullptr)
    {
        element = CreateConstructedScriptObject(AsScripting(info.elementClass));
        // Storing the object in the array makes it part of the script's data, so later calls for
        // the same index return this one and do not build another.
        SetScriptingArrayObjectElement(AsScripting(items), index, element);
    }
    return element;
}

template<class TransferFunction>
void TransferEngineObjectArray(TransferFunction& transfer, const ScriptArrayInfo& info, const char* name)
{
    char typeName[256];
    BuildScriptPPtrTypeName(typeName, sizeof(typeName), AsScripting(info.elementClass));
    const bool threaded = IsThreadedScriptTransfer(transfer.GetOptions());
    if constexpr (kIsTypeTree<TransferFunction>)
    {
        int32_t element = 0;
        TransferArrayShape(transfer, name, "vector", typeName, kScriptFieldMetaFlag, element, false);
    }
    else if constexpr (kIsRemap<TransferFunction>)
    {
        if (info.holder == nullptr)
            return;
        MonoArray* items = info.GetItems();
        // A null array becomes an empty one even while only references are remapped, and a null
        // list storage likewise.
        if (items == nullptr)
        {
            info.ReplaceItems(0);
            return;
        }
        const int count = info.GetCount(items);
        for (int i = 0; i < count; ++i)
        {
            ScriptingObjectPtr wrapper = ArrayElement(items, i);
            // A null element takes part as instance ID 0.
            int32_t instanceID = wrapper != nullptr ? GetInstanceIDFromScriptingWrapper(wrapper) : 0;
            TransferTypedPPtr(transfer, instanceID, "data", typeName, kScriptFieldMetaFlag);
            // The transfer may have changed the ID through its reference parameter, so the element
            // is replaced by the wrapper for the ID it now holds.
            SetScriptingArrayObjectElement(AsScripting(items), i, ScriptingWrapperForInstanceID(instanceID, threaded));
        }
    }
    else
    {
        dynamic_array<PPtr<Object>> references(kMemTempAlloc);
        if constexpr (TransferFunction::IsWriting())
        {
            MonoArray* items = info.GetItems();
            const int count = info.GetCount(items);
            references.resize_initialized(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
            {
                ScriptingObjectPtr wrapper = ArrayElement(items, i);
                references[i].SetInstanceID(wrapper != nullptr ? GetInstanceIDFromScriptingWrapper(wrapper) : 0);
            }
        }
        // The references cross the stream as one vector of PPtr; the managed wrappers are touched
        // only before it when writing and after it when reading.
        transfer.Transfer(references, name);
        if constexpr (TransferFunction::IsReading())
        {
            if (info.holder == nullptr)
                return;
            MonoArray* items = info.ReplaceItems(static_cast<int>(references.size()));
            for (size_t i = 0; i < references.size(); ++i)
            {
                ScriptingObjectPtr wrapper = ScriptingWrapperForInstanceID(references[i].GetInstanceID(), threaded);
                // The stored ID may now belong to an object of another class than the array holds.
                // Such an element becomes null, because a managed array must not contain an object
                // that is not an instance of its element type.
                if (wrapper != nullptr && mono_object_isinst(AsMono(wrapper), info.elementClass) == nullptr)
                    wrapper = nullptr;
                SetScriptingArrayObjectElement(AsScripting(items), static_cast<int>(i), wrapper);
            }
        }
    }
}

// RectOffset and GUIStyle elements: their native records go through a temporary vector.
template<class Record, class TransferFunction>
void TransferRecordArray(TransferFunction& transfer, const ScriptArrayInfo& info, const char* name)
{
    // Records own strings, so they live in a container that moves its elements properly.
    std::vector<Record, stl_allocator<Record, kMemTempAlloc>> records;
    if constexpr (kIsTypeTree<TransferFunction>)
    {
        // The empty vector is enough to describe the record's layout, and no managed object is
        // needed.
        transfer.Transfer(records, name, kScriptFieldMetaFlag);
        return;
    }
    if (info.holder == nullptr)
        return;
    MonoArray* items = info.GetItems();
    if constexpr (TransferFunction::IsWriting() || kIsRemap<TransferFunction>)
    {
        const int count = info.GetCount(items);
        records.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            // An element without a native record leaves the default-constructed one at its index,
            // so the number and order of the elements stay the same.
            if (const Record* native = static_cast<const Record*>(GetNativePtrOfScriptObject(ArrayElement(items, i))))
                records[i] = *native;
        }
    }
    if constexpr (kIsRemap<TransferFunction>)
    {
        // Of the two record types only a style refers to other objects, by its font and the
        // backgrounds of its states. RectOffset holds four integers and skips the transfer.
        if constexpr (std::is_same_v<Record, GUIStyle>)
            transfer.Transfer(records, name, kScriptFieldMetaFlag);
        if (items == nullptr)
            items = info.ReplaceItems(0);
    }
    else
    {
        transfer.Transfer(records, name, kScriptFieldMetaFlag);
        // Writing ends here. The rest brings the records back to the managed elements, after a
        // read or after remapping.
        if constexpr (TransferFunction::IsWriting())
            return;
        items = info.ReplaceItems(static_cast<int>(records.size()));
    }
    for (size_t i = 0; i < records.size(); ++i)
    {
        // After a read the array is new and all its elements are null, so each gets a new object.
        // After remapping the existing objects are reused and only missing ones are made.
        Record* native = static_cast<Record*>(GetNativePtrOfScriptObject(GetOrCreateArrayElement(info, items, static_cast<int>(i))));
        if (native == nullptr)
            continue;
        // A style's clip offset is not part of the record, so plain assignment would replace the
        // one a script set with the temporary's value.
        if constexpr (std::is_same_v<Record, GUIStyle>)
            AssignGUIStyleRecord(*native, records[i]);
        else
            *native = records[i];
    }
}

template<class TransferFunction>
void TransferGenericArrayElements(TransferFunction& transfer, const ScriptTransferContext& context, const ScriptArrayInfo& info,
                                  MonoArray* items, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Null elements are constructed here even when writing, so every element puts its full set
        // of fields into the stream and the reader needs no marker for null. The raised depth is
        // what DispatchScriptArray tests to end nested arrays.
        const ScriptTransferContext element = MakeScriptTransferContext(
            GetOrCreateArrayElement(info, items, i), AsScripting(info.elementClass), *context.commonClasses, context.depth + 1);
        TransferScriptFields(element, transfer);
    }
}

// Arrays of a serializable class: the count, then each element's fields by the class walk.
template<class TransferFunction>
void TransferGenericArray(TransferFunction& transfer, const ScriptTransferContext& context, const ScriptArrayInfo& info,
                          const char* name)
{
    if constexpr (kIsTypeTree<TransferFunction>)
    {
        int32_t size = 0;
        transfer.BeginTransfer(name, mono_class_get_name(info.elementClass), nullptr, kScriptFieldMetaFlag);
        transfer.BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
        transfer.BeginTransfer("data", "Generic Mono", nullptr, kNoTransferFlags);
        // One walk without an instance describes every element. A class that contains an array of
        // itself would recurse without end, but the depth rises at each level until
        // DispatchScriptArray refuses the field.
        TransferScriptFields(MakeScriptTransferContext(nullptr, AsScripting(info.elementClass), *context.commonClasses, context.depth + 1),
                             transfer);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (kIsRemap<TransferFunction>)
    {
        MonoArray* items = info.GetItems();
        // The flag stays in force for everything the elements transfer, so each push needs its pop
        // after the last element.
        transfer.PushMetaFlag(kScriptFieldMetaFlag);
        TransferGenericArrayElements(transfer, context, info, items, info.GetCount(items));
        transfer.PopMetaFlag();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        MonoArray* items = info.GetItems();
        int32_t count = info.GetCount(items);
        // The bare count precedes the elements and must match what the reading branch takes first.
        transfer.GetCachedWriter().Write(count);
        TransferGenericArrayElements(transfer, context, info, items, count);
    }
    else
    {
        int32_t stored = 0;
        transfer.TransferBasicData(stored);
        // Every stored element takes at least one byte unless its class stores nothing.
        if (stored < 0 || !transfer.CheckBytesLeft(static_cast<uint64_t>(stored)))
            stored = 0;
        if (info.holder == nullptr)
            return;
        MonoArray* items = info.GetItems();
        const int length = GetScriptingArraySize(AsScripting(items));
        // Storage is reused where possible, so existing element objects are kept and read into. A
        // list with storage for 8 and count 3 takes 5 stored elements in place. With 2 stored
        // elements it gets a new array, so no dropped element lingers behind the count. A plain
        // array is reused only when its length equals the stored count.
        const bool replace = info.count != nullptr ? (items == nullptr || length < stored || stored < *info.count)
                                                   : (items == nullptr || length != stored);
        if (replace)
            items = info.ReplaceItems(stored);
        // A reused list takes the stored count too, so that every stored element is read.
        info.SetCount(stored);
        TransferGenericArrayElements(transfer, context, info, items, stored);
    }
}

// False when the element type is not supported (the field is skipped).
template<class TransferFunction>
bool DispatchScriptArray(TransferFunction& transfer, const ScriptTransferContext& context, const ScriptArrayInfo& info,
                         ScriptingFieldPtr field, const char* name)
{
    const CommonScriptingClasses& common = *context.commonClasses;
    const ScriptingClassPtr element = AsScripting(info.elementClass);
    // The type code settles the primitive elements and strings. Enums do not match here, even
    // those based on int, as the runtime reports them as value types.
    switch (info.elementCode)
    {
    case MONO_TYPE_U1:
        TransferPlainArray<uint8_t>(transfer, info, name, kScriptFieldMetaFlag, true);
        return true;
    case MONO_TYPE_I4:
        TransferPlainArray<int32_t>(transfer, info, name, kScriptFieldMetaFlag, false);
        return true;
    case MONO_TYPE_R4:
        TransferPlainArray<float>(transfer, info, name, kScriptFieldMetaFlag, false);
        return true;
    case MONO_TYPE_STRING:
        TransferStringArray(transfer, info, name);
        return true;
    default:
        break;
    }
    // Structs share one type code, so they are told apart by their class. Each native type named
    // here must have the same size and layout as its managed struct, because the elements are
    // copied as raw bytes.
    if (element == common.vector3)
        TransferPlainArray<Vector3f>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.vector2)
        TransferPlainArray<Vector2f>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.vector4)
        TransferPlainArray<Vector4f>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.quaternion)
        TransferPlainArray<Quaternionf>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.matrix4x4)
        TransferPlainArray<Matrix4x4f>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.color)
        TransferPlainArray<ColorRGBAf>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.color32)
        TransferPlainArray<ColorRGBA32>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.rect)
        TransferPlainArray<Rectf>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (element == common.layerMask)
        TransferPlainArray<BitField>(transfer, info, name, kScriptFieldMetaFlag, false);
    else if (info.elementCode == MONO_TYPE_BOOLEAN)
        TransferPlainArray<uint8_t>(transfer, info, name, kBoolArrayFlags, true);
    else if (element == common.rectOffset && element != nullptr)
        TransferRecordArray<RectOffset>(transfer, info, name);
    else if (element == common.guiStyle && element != nullptr)
        TransferRecordArray<GUIStyle>(transfer, info, name);
    else if (mono_class_is_enum(info.elementClass))
    {
        // An enum array is transferred as its underlying integers, for byte and int only. An enum
        // based on short is logged and its field skipped.
        const int baseCode = mono_type_get_type(mono_class_enum_basetype(info.elementClass));
        if (baseCode == MONO_TYPE_U1)
            TransferPlainArray<uint8_t>(transfer, info, name, kScriptFieldMetaFlag, true);
        else if (baseCode == MONO_TYPE_I4)
            TransferPlainArray<int32_t>(transfer, info, name, kScriptFieldMetaFlag, false);
        else
        {
            LogUnsupportedScriptEnum(element, field, context.walkedClass);
            return false;
        }
    }
    else if (GetClassIDFromScriptingClass(element) == -1)
    {
        // A class ID of -1 selects the walk over the element's own fields; any other ID means the
        // elements are stored as references. A struct that matched nothing above is refused here,
        // as is nesting beyond the depth limit.
        if (info.elementCode != MONO_TYPE_CLASS || context.depth > kMaxScriptFieldDepth || !IsSerializableScriptClass(element))
            return false;
        TransferGenericArray(transfer, context, info, name);
    }
    else
        TransferEngineObjectArray(transfer, info, name);
    return true;
}
}

template<class TransferFunction>
void TransferScriptArrayField(const ScriptTransferContext& context, ScriptingFieldPtr field, TransferFunction& transfer)
{
    ScriptArrayInfo info;
    if (!ResolveScriptArrayField(context, field, info))
        return;
    // Value types of no listed kind, arrays of arrays and other generic instances are skipped.
    if (info.elementCode != MONO_TYPE_CLASS && info.elementCode != MONO_TYPE_VALUETYPE && info.elementCode != MONO_TYPE_U1 &&
        info.elementCode != MONO_TYPE_I4 && info.elementCode != MONO_TYPE_R4 && info.elementCode != MONO_TYPE_STRING &&
        info.elementCode != MONO_TYPE_BOOLEAN)
        return;
    // A list constructed for a null field reaches the instance only now, so a field with an
    // unsupported element type keeps its null. Since writing takes this path too, a null list
    // turns into an empty one when it is written.
    if (DispatchScriptArray(transfer, context, info, field, mono_field_get_name(field)) && info.list != nullptr)
        mono_field_set_value(AsMono(context.instance), field, AsMono(info.list));
}

// The template's body is visible in this source file alone, so other sources can link only to the
// kinds instantiated here. A further kind of transfer needs its own line.
template void TransferScriptArrayField(const ScriptTransferContext&, ScriptingFieldPtr, StreamedBinaryWrite&);
template void TransferScriptArrayField(const ScriptTransferContext&, ScriptingFieldPtr, StreamedBinaryRead&);
template void TransferScriptArrayField(const ScriptTransferContext&, ScriptingFieldPtr, RemapPPtrTransfer&);
template void TransferScriptArrayField(const ScriptTransferContext&, ScriptingFieldPtr, GenerateTypeTree&);
