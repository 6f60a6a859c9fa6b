#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

// Handles of the runtime beside the object model's opaque ones (objects, classes, arrays,
// strings). They name the runtime's own records, declared here by their tags only: no file that
// includes this one sees the runtime's headers. Runtime/Mono/Embedding/MonoHandles.h converts
// between the two views of one handle.
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoImage MonoImage;
typedef struct _MonoType MonoType;
typedef struct _MonoDomain MonoDomain;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoThread MonoThread;
typedef struct MonoVTable MonoVTable;

typedef MonoMethod* ScriptingMethodPtr;
typedef MonoImage* ScriptingImagePtr;
typedef MonoType* ScriptingTypePtr;
typedef MonoDomain* ScriptingDomainPtr;
typedef MonoClassField* ScriptingFieldPtr;
