/*
 * Hands out the application-layer services, either the object that was installed or a built-in
 * one, and forwards Game Center delivery to the global callback queue.
 */
#include "Runtime/Misc/Services/ApplicationLayerServices.h"

#include "Runtime/Misc/Services/GameCenterCallbacks.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
ApplicationLayerServices s_BuiltinServices;
constinit Seam<ApplicationLayerServices> s_Services{"ApplicationLayerServices", SeamNeed::kRequired};
const SeamListing s_ServicesListing{s_Services};
}

void ApplicationLayerServices::DeliverGameCenterCallback()
{
    ::DeliverGameCenterCallback();
}

ApplicationLayerServices& GetApplicationLayerServices()
{
    // Installing null brings the built-in object back.
    return s_Services.Get() != nullptr ? *s_Services.Get() : s_BuiltinServices;
}

void SetApplicationLayerServices(ApplicationLayerServices* services)
{
    s_Services.Set(services);
}
