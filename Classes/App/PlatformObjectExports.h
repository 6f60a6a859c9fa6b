#pragma once

// The functions managed code calls by name (as native functions of the player) on the platform
// objects it holds as opaque handles (PlatformObject.h). A handle that names no live object of
// the expected kind (null among them) gives 0 or null, and retain and release ignore it. The
// texts belong to the object and live as long as it does.
#define TAMSO_EXPORT extern "C" __attribute__((visibility("default")))

// Adds a reference and returns the object.
TAMSO_EXPORT void* TamsoNSObject_RetainObject(void* object);
TAMSO_EXPORT void TamsoNSObject_ReleaseObject(void* object);
TAMSO_EXPORT int TamsoNSError_Code(void* error);
// Null when the error has no description.
TAMSO_EXPORT const char* TamsoNSError_Description(void* error);
// Null when the error gives no reason.
TAMSO_EXPORT const char* TamsoNSError_Reason(void* error);
TAMSO_EXPORT const char* TamsoNSNotification_Name(void* notification);

#undef TAMSO_EXPORT
