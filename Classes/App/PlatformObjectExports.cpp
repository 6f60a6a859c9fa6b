/*
 * Gives managed code access to platform objects through opaque handles. Each handle is looked up
 * among the live objects before use, so a stale or null one gives an empty answer instead of a bad
 * access.
 */
#include "Classes/App/PlatformObjectExports.h"

#include "Platform/Application/PlatformObject.h"

namespace
{
const PlatformError* AsError(const void* handle)
{
    // The cast relies on the lookup matching the kind: the handle of a notification is not
    // returned as an error.
    return static_cast<const PlatformError*>(PlatformObject::FindLive(handle, PlatformObjectKind::kError));
}

const PlatformNotification* AsNotification(const void* handle)
{
    return static_cast<const PlatformNotification*>(PlatformObject::FindLive(handle, PlatformObjectKind::kNotification));
}

const char* TextOrNull(const std::optional<std::string>& text)
{
    // Points into the caller's string without copying it, so the text must not be kept longer than
    // its owner.
    return text ? text->c_str() : nullptr;
}
}

void* TamsoNSObject_RetainObject(void* object)
{
    return PlatformObject::RetainLive(object);
}

void TamsoNSObject_ReleaseObject(void* object)
{
    PlatformObject::ReleaseLive(object);
}

int TamsoNSError_Code(void* error)
{
    const PlatformError* const found = AsError(error);
    // A 0 can also be the code of a live error, so it does not prove that the handle was dead.
    return found != nullptr ? found->GetCode() : 0;
}

const char* TamsoNSError_Description(void* error)
{
    const PlatformError* const found = AsError(error);
    return found != nullptr ? TextOrNull(found->GetDescription()) : nullptr;
}

const char* TamsoNSError_Reason(void* error)
{
    const PlatformError* const found = AsError(error);
    return found != nullptr ? TextOrNull(found->GetReason()) : nullptr;
}

const char* TamsoNSNotification_Name(void* notification)
{
    const PlatformNotification* const found = AsNotification(notification);
    return found != nullptr ? found->GetName().c_str() : nullptr;
}
