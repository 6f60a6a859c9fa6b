/*
 * Decides which fields of a managed class are serialized and supplies the objects that a field
 * walk needs. A ScriptTransferContext fixes the class being walked and whether its restricted
 * fields count without an attribute of their own. The field filter reads that context, and a
 * class-typed field gets a context one level deeper through PrepareNestedScriptField. Looking up a
 * field's object can change the instance, because an empty field is filled whatever the direction
 * of the transfer.
 */
#include "Runtime/Mono/FieldTransfer/ScriptFieldRules.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/MonoRuntimeAdditions.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

namespace
{
const uint32_t kTypeAttributeSerializable = 0x2000;

// Takes ownership of the attribute list and frees it on both outcomes, so callers pass Mono's
// result straight in. Mono returns null for an element without attributes, which counts as not
// found.
bool AttributesContain(MonoCustomAttrInfo* attributes, ScriptingClassPtr attributeClass)
{
    if (attributes == nullptr)
        return false;
    const bool found = attributeClass != nullptr && mono_custom_attrs_has_attr(attributes, AsMono(attributeClass));
    mono_custom_attrs_free(attributes);
    return found;
}
}

ScriptTransferContext MakeScriptTransferContext(ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                                const CommonScriptingClasses& commonClasses, int depth)
{
    ScriptTransferContext context;
    context.instance = instance;
    context.walkedClass = klass;
    context.privateFieldsSerialized = ClassHasSerializePrivateVariables(klass, commonClasses);
    // Only the address is kept, so the common classes must outlive this context and the nested
    // ones made from it.
    context.commonClasses = &commonClasses;
    context.depth = depth;
    return context;
}

bool IsSerializableScriptClass(ScriptingClassPtr klass)
{
    MonoClass* monoClass = AsMono(klass);
    if ((mono_class_get_flags(monoClass) & kTypeAttributeSerializable) == 0)
        return false;
    if (mono_tamso_class_is_abstract(monoClass) || mono_tamso_class_is_interface(monoClass))
        return false;
    MonoImage* image = mono_class_get_image(monoClass);
    if (image == mono_get_corlib())
        return false;
    // An index of -1 means the image is none of the manager's, which rules out serializable
    // classes of other libraries.
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndexFromImage(image) != -1;
}

bool ClassHasSerializePrivateVariables(ScriptingClassPtr klass, const CommonScriptingClasses& commonClasses)
{
    if (commonClasses.serializePrivateVariables == nullptr)
        return false;
    return AttributesContain(mono_custom_attrs_from_class(AsMono(klass)), commonClasses.serializePrivateVariables);
}

bool FieldHasSerializeField(ScriptingClassPtr klass, ScriptingFieldPtr field, const CommonScriptingClasses& commonClasses)
{
    if (commonClasses.serializeField == nullptr)
        return false;
    return AttributesContain(mono_custom_attrs_from_field(AsMono(klass), field), commonClasses.serializeField);
}

bool IsSerializedScriptField(ScriptingFieldPtr field, const ScriptTransferContext& context)
{
    // The skip bits win over all later tests: a public NotSerialized field has 0x86, and 0x86 &
    // 0xb0 leaves 0x80, so a SerializeField attribute cannot bring it back.
    const int flags = static_cast<int>(mono_field_get_flags(field));
    if ((flags & kScriptFieldSkippedAttributes) != 0)
        return false;
    const int access = flags & kScriptFieldAccessMask;
    // Private (1), assembly (3) and protected-or-assembly (5) have the low bit set; protected (4)
    // is compared by itself. Public is 6 and passes without an attribute.
    const bool restricted = (access & 1) != 0 || (flags & 0xf) == kScriptFieldAccessFamily;
    if (!restricted || context.privateFieldsSerialized)
        return true;
    return FieldHasSerializeField(context.walkedClass, field, *context.commonClasses);
}

const char* BuildScriptPPtrTypeName(char* buffer, size_t size, ScriptingClassPtr klass)
{
    // Seven characters surround the name, so a 256-byte buffer holds names of up to 248 bytes;
    // snprintf cuts a longer one and still terminates it.
    std::snprintf(buffer, size, "PPtr<$%s>", mono_class_get_name(AsMono(klass)));
    return buffer;
}

ScriptingObjectPtr CreateConstructedScriptObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    CallDefaultConstructorLogged(object);
    return object;
}

ScriptingObjectPtr GetOrCreateFieldObject(ScriptingClassPtr fieldClass, ScriptingObjectPtr instance, ScriptingFieldPtr field)
{
    if (instance == nullptr)
        return nullptr;
    MonoObject* value = nullptr;
    mono_field_get_value(AsMono(instance), field, &value);
    if (value != nullptr)
        return AsScripting(value);
    // Stored before the constructor runs, so that an exception leaves the object in the field.
    MonoObject* created = AsMono(ScriptingObjectNew(fieldClass));
    if (created == nullptr)
        return nullptr;
    // For a reference field Mono takes the object itself here, while the getter above takes the
    // address of a variable.
    mono_field_set_value(AsMono(instance), field, created);
    CallDefaultConstructorLogged(AsScripting(created));
    return AsScripting(created);
}

void* GetNativePtrOfScriptObject(ScriptingObjectPtr object)
{
    void* const* first = object != nullptr ? static_cast<void* const*>(GetScriptingObjectFirstField(object)) : nullptr;
    void* const record = first != nullptr ? *first : nullptr;
    // Serialization is no script's call: an address in no live record is passed over, not raised.
    return kCheckLiveRecords && record != nullptr && !IsLiveRecordAddress(record) ? nullptr : record;
}

void* GetOrCreateFieldNativePtr(ScriptingClassPtr fieldClass, ScriptingObjectPtr instance, ScriptingFieldPtr field)
{
    return GetNativePtrOfScriptObject(GetOrCreateFieldObject(fieldClass, instance, field));
}

bool PrepareNestedScriptField(ScriptingFieldPtr field, ScriptingClassPtr fieldClass, const ScriptTransferContext& outer,
                              ScriptTransferContext& nested)
{
    if (!IsSerializableScriptClass(fieldClass))
        return false;
    // A shape walk gets a real object too, so the fields inside it have addresses and may have
    // objects created for them.
    ScriptingObjectPtr instance = outer.instance != nullptr ? GetOrCreateFieldObject(fieldClass, outer.instance, field)
                                                            : ScriptingObjectNew(fieldClass);
    nested = MakeScriptTransferContext(instance, fieldClass, *outer.commonClasses, outer.depth + 1);
    return instance != nullptr;
}
