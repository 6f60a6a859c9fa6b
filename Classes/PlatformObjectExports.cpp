#include "Classes/PlatformObjectExports.h"

#include "Platform/Application/PlatformObject.h"

void* TamsoNSObject_RetainObject(void* object)
{
    return object != nullptr ? static_cast<PlatformObject*>(object)->Retain() : nullptr;
}

void TamsoNSObject_ReleaseObject(void* object)
{
    if (object != nullptr)
        static_cast<PlatformObject*>(object)->Release();
}

int TamsoNSError_Code(void* error)
{
    return error != nullptr ? static_cast<PlatformError*>(error)->GetCode() : 0;
}

const char* TamsoNSError_Description(void* error)
{
    if (error == nullptr)
        return nullptr;
    const std::optional<std::string>& description = static_cast<PlatformError*>(error)->GetDescription();
    return description ? description->c_str() : "";
}

const char* TamsoNSError_Reason(void* error)
{
    if (error == nullptr)
        return nullptr;
    const std::optional<std::string>& reason = static_cast<PlatformError*>(error)->GetReason();
    return reason ? reason->c_str() : nullptr;
}

const char* TamsoNSNotification_Name(void* notification)
{
    return notification != nullptr ? static_cast<PlatformNotification*>(notification)->GetName().c_str() : nullptr;
}
