#pragma once

// The functions managed code calls by name (as native functions of the player) on the platform
// objects it holds as opaque handles (PlatformObject.h). A null handle gives 0 or null. The
// texts belong to the object and live as long as it does.
#define TAMSO_EXPORT extern "C" __attribute__((visibility("default")))

// Adds a reference and returns the object.
TAMSO_EXPORT void* TamsoNSObject_RetainObject(void* object);
TAMSO_EXPORT void TamsoNSObject_ReleaseObject(void* object);
TAMSO_EXPORT int TamsoNSError_Code(void* error);
// "" when the error has no description.
TAMSO_EXPORT const char* TamsoNSError_Description(void* error);
// Null when the error gives no reason.
TAMSO_EXPORT const char* TamsoNSError_Reason(void* error);
TAMSO_EXPORT const char* TamsoNSNotification_Name(void* notification);

#undef TAMSO_EXPORT
