#include "Runtime/Misc/Services/ApplicationLayerServices.h"

#include "Runtime/Misc/Services/GameCenterCallbacks.h"

namespace
{
ApplicationLayerServices s_BuiltinServices;
constinit ApplicationLayerServices* s_Services = nullptr;
}

void ApplicationLayerServices::DeliverGameCenterCallback()
{
    ::DeliverGameCenterCallback();
}

ApplicationLayerServices& GetApplicationLayerServices()
{
    return s_Services != nullptr ? *s_Services : s_BuiltinServices;
}

void SetApplicationLayerServices(ApplicationLayerServices* services)
{
    s_Services = services;
}
