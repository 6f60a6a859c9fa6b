#pragma once

#include <cstddef>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

struct CommonScriptingClasses;

// Which managed fields of a script class belong to its serialized state, and the helpers every
// transfer kind shares while it walks them.

// Serialization attribute bits of a field.
inline constexpr int kScriptFieldSkippedAttributes = 0xb0;  // Static, InitOnly, NotSerialized
inline constexpr int kScriptFieldAccessMask = 0x7;
inline constexpr int kScriptFieldAccessFamily = 4;
// Nested classes deeper than this end the walk of their class.
inline constexpr int kMaxScriptFieldDepth = 7;
// Meta flag of every script field node.
inline constexpr unsigned kScriptFieldMetaFlag = 0x800;

// The state of one walk over one managed class. Without an instance only the shape is walked.
struct ScriptTransferContext
{
    ScriptingObjectPtr instance = nullptr;
    ScriptingClassPtr walkedClass = nullptr;
    bool privateFieldsSerialized = false;
    const CommonScriptingClasses* commonClasses = nullptr;
    int depth = 0;
};

ScriptTransferContext MakeScriptTransferContext(ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                                const CommonScriptingClasses& commonClasses, int depth);

// Serializable, concrete, no interface, from one of the script manager's assemblies and not from
// the core library.
bool IsSerializableScriptClass(ScriptingClassPtr klass);
bool ClassHasSerializePrivateVariables(ScriptingClassPtr klass, const CommonScriptingClasses& commonClasses);
bool FieldHasSerializeField(ScriptingClassPtr klass, ScriptingFieldPtr field, const CommonScriptingClasses& commonClasses);
// The field filter: attributes first, then access.
bool IsSerializedScriptField(ScriptingFieldPtr field, const ScriptTransferContext& context);

// "PPtr<$Name>" with the class's simple name, into the caller's buffer.
const char* BuildScriptPPtrTypeName(char* buffer, size_t size, ScriptingClassPtr klass);

// The field's object, created with its parameterless constructor and stored when it is null;
// null without instance.
ScriptingObjectPtr GetOrCreateFieldObject(ScriptingClassPtr fieldClass, ScriptingObjectPtr instance, ScriptingFieldPtr field);
// The native object kept in the first field of a native-backed managed object of the field.
void* GetOrCreateFieldNativePtr(ScriptingClassPtr fieldClass, ScriptingObjectPtr instance, ScriptingFieldPtr field);
// A new object of the class, its parameterless constructor run (an exception is logged).
ScriptingObjectPtr CreateConstructedScriptObject(ScriptingClassPtr klass);
// The native pointer in a native-backed managed object's first field; null for null, and in the
// checking builds for an address in no live record.
void* GetNativePtrOfScriptObject(ScriptingObjectPtr object);

// The context of a nested serializable class field. Without an outer instance the nested object
// is allocated without constructor and not stored. False when the class is not serializable or
// no instance could be had.
bool PrepareNestedScriptField(ScriptingFieldPtr field, ScriptingClassPtr fieldClass, const ScriptTransferContext& outer,
                              ScriptTransferContext& nested);
