/*
 * Carries the serialized fields of a managed object through one of four transfer kinds: binary
 * write, binary read, PPtr remapping and type tree generation. TransferScriptInstance builds a
 * context at depth 0, and TransferScriptFields walks the base classes first, filters the fields
 * and hands each accepted one to a function picked by its Mono type. Plain values are copied by
 * address, references go through Mono's field accessors, and nested classes re-enter the same walk
 * with a deeper context. Writer and reader share this code, so a change to field order, alignment
 * or skipping must affect both alike.
 */
#include <cstring>
#include <type_traits>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/FieldTransfer/ScriptFieldTransferInternal.h"
#include "Runtime/Mono/FieldTransfer/ScriptInstanceTransfer.h"
#include "Runtime/Mono/FieldTransfer/ScriptPPtrTransfer.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A bool travels as a single byte, and the extra flag is what sets it apart from a byte field.
const TransferMetaFlags kBoolFieldFlags = kScriptFieldMetaFlag | kMetaFlagIntegerAsBool;
const TransferMetaFlags kCompactVectorFlags = kScriptFieldMetaFlag | GUIStyle::kCompactVectorFlag;

// Values are copied as sizeof(Value) raw bytes to and from managed memory, so each native type
// must be as large as its managed counterpart. A Vector3f of 16 bytes instead of 12 would
// overwrite the start of the field after it.
static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16 && sizeof(Quaternionf) == 16);
static_assert(sizeof(Rectf) == 16 && sizeof(AABB) == 24 && sizeof(Matrix4x4f) == 64 && sizeof(ColorRGBAf) == 16);
static_assert(sizeof(ColorRGBA32) == 4 && sizeof(BitField) == 4);

// Mono's offset counts from the start of the object, header included, so it is added to the object
// pointer directly. Null means a walk without instance, and the callers test for it.
char* FieldAddress(ScriptingObjectPtr instance, ScriptingFieldPtr field)
{
    return instance != nullptr ? reinterpret_cast<char*>(instance) + mono_field_get_offset(field) : nullptr;
}

// For reference fields only: Mono writes the field's value into the variable, which has room for
// one pointer. A missing instance and an empty field both give null.
MonoObject* GetFieldObject(ScriptingObjectPtr instance, ScriptingFieldPtr field)
{
    MonoObject* value = nullptr;
    if (instance != nullptr)
        mono_field_get_value(AsMono(instance), field, &value);
    return value;
}

// A value copied as stored in managed memory; the remap walk has nothing to do with it. A type
// tree records the field where it lies in the instance, for the curve binding that animates it.
template<class Value, class TransferFunction>
void TransferFieldValue(TransferFunction& transfer, char* address, const char* name, TransferMetaFlags metaFlags)
{
    if constexpr (kIsTypeTree<TransferFunction>)
    {
        // The field itself is passed when there is an instance, since a copy would give the tree
        // the address of a local variable.
        Value standIn{};
        transfer.Transfer(address != nullptr ? *reinterpret_cast<Value*>(address) : standIn, name, metaFlags);
    }
    else if constexpr (!kIsRemap<TransferFunction>)
    {
        // Without an instance a value-initialised value still goes through, so the same number of
        // bytes is moved either way.
        Value value{};
        if (address != nullptr)
            std::memcpy(&value, address, sizeof(Value));
        transfer.Transfer(value, name, metaFlags);
        if (TransferFunction::IsReading() && address != nullptr)
            std::memcpy(address, &value, sizeof(Value));
    }
}

// A double keeps its eight bytes as stored.
template<class TransferFunction>
void TransferFieldDouble(TransferFunction& transfer, char* address, const char* name)
{
    if constexpr (!kIsRemap<TransferFunction>)
    {
        uint64_t bits = 0;
        if (address != nullptr)
            std::memcpy(&bits, address, sizeof(bits));
        if constexpr (kIsTypeTree<TransferFunction>)
        {
            // The bits are held as a uint64_t, so the node is opened by hand to name the type
            // "double" instead of letting the C++ type decide it.
            transfer.BeginTransfer(name, "double", &bits, kScriptFieldMetaFlag);
            transfer.TransferBasicData(bits);
            transfer.EndTransfer();
        }
        else
        {
            transfer.TransferBasicData(bits);
        }
        if (TransferFunction::IsReading() && address != nullptr)
            std::memcpy(address, &bits, sizeof(bits));
    }
}

template<class TransferFunction>
void TransferFieldByte(TransferFunction& transfer, char* address, const char* name, TransferMetaFlags metaFlags)
{
    TransferFieldValue<uint8_t>(transfer, address, name, metaFlags);
    // Writer and reader must both align after the byte, or the following field would be read from
    // the wrong position.
    transfer.Align();
}

template<class TransferFunction>
void TransferFieldString(TransferFunction& transfer, const ScriptTransferContext& context, ScriptingFieldPtr field,
                         const char* name)
{
    if constexpr (!kIsRemap<TransferFunction>)
    {
        // A null string leaves this empty when writing and is stored like an empty one, so the two
        // cannot be told apart when read back. Reading replaces the field with a newly created
        // string.
        TempString text;
        if (!TransferFunction::IsReading())
        {
            if (MonoObject* value = GetFieldObject(context.instance, field))
                text = ScriptingStringToStdString(AsScripting(reinterpret_cast<MonoString*>(value))).c_str();
        }
        transfer.Transfer(text, name, kScriptFieldMetaFlag);
        transfer.Align();
        if (TransferFunction::IsReading() && context.instance != nullptr)
            mono_field_set_value(AsMono(context.instance), field,
                                 AsMono(CreateScriptingStringWithLength(text.data(), text.size())));
    }
}

// The wrapper of an ID read from the stream, when its class fits the field.
ScriptingObjectPtr WrapperForField(int instanceID, bool threaded, ScriptingClassPtr fieldClass)
{
    ScriptingObjectPtr wrapper = ScriptingWrapperForInstanceID(instanceID, threaded);
    // Objects of the field's class or of a class derived from it pass. Anything else becomes null,
    // because storing it would put an object of the wrong type into a typed field.
    if (wrapper == nullptr || mono_object_isinst(AsMono(wrapper), AsMono(fieldClass)) == nullptr)
        return nullptr;
    return wrapper;
}

template<class TransferFunction>
void TransferFieldEngineObject(TransferFunction& transfer, const ScriptTransferContext& context, ScriptingFieldPtr field,
                               ScriptingClassPtr fieldClass, const char* name)
{
    MonoObject* wrapper = GetFieldObject(context.instance, field);
    // An empty field is transferred as ID 0, which ScriptingWrapperForInstanceID turns back into
    // null.
    int32_t instanceID = wrapper != nullptr ? GetInstanceIDFromScriptingWrapper(AsScripting(wrapper)) : 0;
    char typeName[256];
    TransferTypedPPtr(transfer, instanceID, name, BuildScriptPPtrTypeName(typeName, sizeof(typeName), fieldClass),
                      kScriptFieldMetaFlag);
    if constexpr (TransferFunction::IsReading() || kIsRemap<TransferFunction>)
    {
        if (context.instance != nullptr)
        {
            // The transfer may have changed the ID, so the wrapper is looked up anew and the field
            // overwritten, with null when nothing suitable is found.
            ScriptingObjectPtr value = WrapperForField(instanceID, IsThreadedScriptTransfer(transfer.GetOptions()), fieldClass);
            mono_field_set_value(AsMono(context.instance), field, AsMono(value));
        }
    }
}

// The native object behind a native-backed field; a stand-in when there is none (shape walks).
template<class Native, class TransferFunction>
void TransferFieldNativeBacked(TransferFunction& transfer, const ScriptTransferContext& context, ScriptingFieldPtr field,
                               ScriptingClassPtr fieldClass, const char* name)
{
    // This runs before the remap exit below, so an empty field is filled with a new object in
    // every transfer kind that has an instance.
    Native* native = static_cast<Native*>(GetOrCreateFieldNativePtr(fieldClass, context.instance, field));
    if constexpr (kIsRemap<TransferFunction> && !std::is_same_v<Native, GUIStyle>)
        return;
    // With no native object, a read fills this local and drops it, which keeps the stream in step
    // for the fields that follow.
    Native standIn;
    transfer.Transfer(native != nullptr ? *native : standIn, name, kScriptFieldMetaFlag);
}

template<class TransferFunction>
void TransferFieldNested(TransferFunction& transfer, const ScriptTransferContext& nested, ScriptingClassPtr fieldClass,
                         const char* name)
{
    if constexpr (kIsTypeTree<TransferFunction>)
    {
        // The nested fields become children of this node. The walk returns normally even when it
        // stops early at the depth limit, so the node is closed in either case.
        transfer.BeginTransfer(name, mono_class_get_name(AsMono(fieldClass)), nullptr, kScriptFieldMetaFlag);
        TransferScriptFields(nested, transfer);
        transfer.EndTransfer();
    }
    else if constexpr (kIsRemap<TransferFunction>)
    {
        // The remap walk opens no node that could carry the flag, so it is pushed around the
        // nested fields and must be popped again.
        transfer.PushMetaFlag(kScriptFieldMetaFlag);
        TransferScriptFields(nested, transfer);
        transfer.PopMetaFlag();
    }
    else
    {
        // The binary kinds add nothing around a nested object: its fields follow one another
        // directly, and the reader finds them only by walking the same class in the same order.
        TransferScriptFields(nested, transfer);
    }
}

template<class TransferFunction>
void TransferFieldOfValueType(TransferFunction& transfer, const ScriptTransferContext& context, ScriptingFieldPtr field,
                              MonoClass* fieldClass, const char* name)
{
    const CommonScriptingClasses& common = *context.commonClasses;
    // Classes are compared by identity with the known engine structs. A struct that is neither
    // among them nor an enum transfers nothing and logs nothing.
    const ScriptingClassPtr klass = AsScripting(fieldClass);
    char* address = FieldAddress(context.instance, field);
    if (klass == common.vector3)
        TransferFieldValue<Vector3f>(transfer, address, name, kCompactVectorFlags);
    else if (klass == common.vector2)
        TransferFieldValue<Vector2f>(transfer, address, name, kCompactVectorFlags);
    else if (klass == common.vector4)
        TransferFieldValue<Vector4f>(transfer, address, name, kScriptFieldMetaFlag);
    else if (klass == common.rect)
        TransferFieldValue<Rectf>(transfer, address, name, kScriptFieldMetaFlag);
    else if (klass == common.quaternion)
        TransferFieldValue<Quaternionf>(transfer, address, name, kScriptFieldMetaFlag);
    else if (klass == common.matrix4x4)
        TransferFieldValue<Matrix4x4f>(transfer, address, name, kScriptFieldMetaFlag);
    else if (klass == common.bounds)
        TransferFieldValue<AABB>(transfer, address, name, kScriptFieldMetaFlag);
    else if (klass == common.color)
        TransferFieldValue<ColorRGBAf>(transfer, address, name, kScriptFieldMetaFlag);
    else if (klass == common.color32)
        TransferFieldValue<ColorRGBA32>(transfer, address, name, kScriptFieldMetaFlag);
    else if (klass == common.layerMask)
        TransferFieldValue<BitField>(transfer, address, name, kScriptFieldMetaFlag);
    else if (mono_class_is_enum(fieldClass))
    {
        // Enums are stored in their underlying type, and only byte and int are handled. An enum
        // based on short, for example, is logged and takes no space in the stream.
        const int baseCode = mono_type_get_type(mono_class_enum_basetype(fieldClass));
        if (baseCode == MONO_TYPE_U1)
            TransferFieldByte(transfer, address, name, kScriptFieldMetaFlag);
        else if (baseCode == MONO_TYPE_I4)
            TransferFieldValue<int32_t>(transfer, address, name, kScriptFieldMetaFlag);
        else
            LogUnsupportedScriptEnum(klass, field, context.walkedClass);
    }
}

// False when the field ends the walk of its class.
template<class TransferFunction>
bool TransferFieldOfClass(TransferFunction& transfer, const ScriptTransferContext& context, ScriptingFieldPtr field,
                          MonoClass* fieldClass, const char* name)
{
    const CommonScriptingClasses& common = *context.commonClasses;
    const ScriptingClassPtr klass = AsScripting(fieldClass);
    // Delegate fields are passed over without ending the walk. The test comes first so that they
    // never reach the nested class branch.
    if (common.multicastDelegate != nullptr && ScriptingClassIsSubclassOf(klass, common.multicastDelegate))
        return true;
    if (GetClassIDFromScriptingClass(klass) != -1)
        TransferFieldEngineObject(transfer, context, field, klass, name);
    else if (klass == common.animationCurve)
        TransferFieldNativeBacked<AnimationCurve>(transfer, context, field, klass, name);
    else if (klass == common.gradient)
        TransferFieldNativeBacked<Gradient>(transfer, context, field, klass, name);
    else if (klass == common.rectOffset)
        TransferFieldNativeBacked<RectOffset>(transfer, context, field, klass, name);
    else if (klass == common.guiStyle)
        TransferFieldNativeBacked<GUIStyle>(transfer, context, field, klass, name);
    else if (klass != context.walkedClass)
    {
        // The outermost class has depth 0, so a class at depth 7 can still open one at depth 8.
        // There the first field to get this far ends the walk of that class, even if its type is
        // not serializable. This bounds cycles such as A holding B holding A, while a field of the
        // walked class's own type is merely skipped.
        if (context.depth > kMaxScriptFieldDepth)
            return false;
        ScriptTransferContext nested;
        if (PrepareNestedScriptField(field, klass, context, nested))
            TransferFieldNested(transfer, nested, klass, name);
    }
    return true;
}

template<class TransferFunction>
bool TransferScriptField(TransferFunction& transfer, const ScriptTransferContext& context, ScriptingFieldPtr field)
{
    MonoType* type = mono_field_get_type(field);
    const char* name = mono_field_get_name(field);
    char* address = FieldAddress(context.instance, field);
    // Only a class field can end the walk. Types without a case, such as long or char, are skipped
    // silently and the walk goes on.
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_BOOLEAN:
        TransferFieldByte(transfer, address, name, kBoolFieldFlags);
        break;
    case MONO_TYPE_U1:
        TransferFieldByte(transfer, address, name, kScriptFieldMetaFlag);
        break;
    case MONO_TYPE_I4:
        TransferFieldValue<int32_t>(transfer, address, name, kScriptFieldMetaFlag);
        break;
    case MONO_TYPE_R4:
        TransferFieldValue<float>(transfer, address, name, kScriptFieldMetaFlag);
        break;
    case MONO_TYPE_R8:
        TransferFieldDouble(transfer, address, name);
        break;
    case MONO_TYPE_STRING:
        TransferFieldString(transfer, context, field, name);
        break;
    case MONO_TYPE_VALUETYPE:
        TransferFieldOfValueType(transfer, context, field, mono_class_from_mono_type(type), name);
        break;
    case MONO_TYPE_CLASS:
        return TransferFieldOfClass(transfer, context, field, mono_class_from_mono_type(type), name);
    // Both codes go to the array transfer, so a generic field never reaches the nested class
    // handling.
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_GENERICINST:
        TransferScriptArrayField(context, field, transfer);
        break;
    default:
        break;
    }
    return true;
}

// A style read or remapped from its fields rebuilds what the GUI derives from them.
void ApplyGUIStyle(ScriptingObjectPtr instance)
{
    ScriptingInvocationNoArgs apply("TamsoEngine", "GUIStyle", "Apply");
    apply.object = instance;
    apply.Invoke(nullptr);
}

template<class TransferFunction>
void TransferScriptInstanceOfKind(TransferFunction& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // If any of the three is missing, nothing is transferred at all, not even placeholder values.
    if (instance == nullptr || klass == nullptr || manager == nullptr)
        return;
    TransferScriptFields(MakeScriptTransferContext(instance, klass, manager->GetCommonClasses(), 0), transfer);
}
}

bool IsThreadedScriptTransfer(unsigned options)
{
    return (options & kTransferThreadedLoad) != 0;
}

void LogUnsupportedScriptEnum(ScriptingClassPtr enumClass, ScriptingFieldPtr field, ScriptingClassPtr walkedClass)
{
    // Mono allocates this name for the caller, so it is freed once the message has been built. The
    // field and class names belong to the runtime and must not be freed.
    char* typeName = mono_type_get_name(mono_class_get_type(AsMono(enumClass)));
    ErrorString(FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName,
                             mono_field_get_name(field), mono_class_get_name(AsMono(walkedClass))).c_str());
    mono_free(typeName);
}

template<class TransferFunction>
void TransferScriptFields(const ScriptTransferContext& context, TransferFunction& transfer)
{
    const CommonScriptingClasses& common = *context.commonClasses;
    MonoClass* klass = AsMono(context.walkedClass);
    // Mono lists only the fields a class declares itself, so inherited ones need a walk of their
    // own. Recursing before the loop puts base fields ahead of derived ones: for C derived from B
    // derived from MonoBehaviour, B's fields come first, then C's, and MonoBehaviour's are left
    // out. Other classes climb until there is no parent.
    MonoClass* parent = mono_class_get_parent(klass);
    if (parent != nullptr && AsScripting(parent) != common.monoBehaviour && AsScripting(parent) != common.scriptableObject)
    {
        // The instance and depth stay the same, since inheritance is not nesting. The class and
        // its private field setting are replaced, because an attribute on the derived class says
        // nothing about fields declared in the base.
        ScriptTransferContext base = context;
        base.walkedClass = AsScripting(parent);
        base.privateFieldsSerialized = ClassHasSerializePrivateVariables(base.walkedClass, common);
        TransferScriptFields(base, transfer);
    }
    // Mono keeps its position in this variable; it must start as null and be left alone during the
    // loop.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        // A false result leaves out the remaining fields of this class only. A derived class that
        // called this walk for its base, or an outer class holding this one, carries on with its
        // own fields.
        if (IsSerializedScriptField(field, context) && !TransferScriptField(transfer, context, field))
            break;
    }
    if constexpr (TransferFunction::IsReading())
    {
        // This waits until the loop is over, so the style's fields are already in place. For a
        // class derived from GUIStyle it runs in the base call, before the derived fields are
        // read.
        if (context.instance != nullptr && common.guiStyle != nullptr && context.walkedClass == common.guiStyle)
            ApplyGUIStyle(context.instance);
    }
}

// The template's body is in this source file, so other files can link only against the kinds
// listed here. A new transfer kind needs its own line.
template void TransferScriptFields(const ScriptTransferContext&, StreamedBinaryWrite&);
template void TransferScriptFields(const ScriptTransferContext&, StreamedBinaryRead&);
template void TransferScriptFields(const ScriptTransferContext&, RemapPPtrTransfer&);
template void TransferScriptFields(const ScriptTransferContext&, GenerateTypeTree&);

// These overloads differ only in the transfer type. The shared template picks its branches from
// that type at compile time, through kIsTypeTree, kIsRemap and IsReading.
void TransferScriptInstance(StreamedBinaryWrite& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TransferScriptInstanceOfKind(transfer, instance, klass);
}

void TransferScriptInstance(StreamedBinaryRead& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TransferScriptInstanceOfKind(transfer, instance, klass);
}

void TransferScriptInstance(RemapPPtrTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TransferScriptInstanceOfKind(transfer, instance, klass);
}

void TransferScriptInstance(GenerateTypeTree& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TransferScriptInstanceOfKind(transfer, instance, klass);
}

ScriptingObjectPtr ScriptingWrapperForInstanceID(int instanceID, bool threaded)
{
    if (instanceID == 0)
        return nullptr;
    if (!threaded)
        return ScriptingObjectFromInstanceID(instanceID);
    Object* object;
    {
        // The lock covers just the table lookup. The braces release it before the load below,
        // which therefore runs without holding it.
        ObjectLifetimeLock lock;
        object = Object::IDToPointer(instanceID);
    }
    if (object == nullptr)
    {
        // An object that is not in memory yet is read here on the calling thread. Without a
        // persistent manager the pointer stays null.
        if (PersistentManager* manager = GetPersistentManager())
            object = manager->ReadObjectThreaded(instanceID);
    }
    return GetOrCreateScriptingWrapper(object);
}
