/*
 * Looks up the application layer's services on each call and falls back to one shared built-in
 * object, so callers get a usable reference before any hand-over.
 */
#include "Runtime/Loading/Services/ApplicationLayerServices.h"

#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ApplicationLayerServices> Seams::Slot<ApplicationLayerServices>{"ApplicationLayerServices", SeamNeed::kRequired};

namespace
{
ApplicationLayerServices s_BuiltinServices;
const SeamListing s_ServicesListing{Seams::Slot<ApplicationLayerServices>};
}

// The leading :: picks the free function; without it this method would call itself without end.
void ApplicationLayerServices::DeliverGameCenterCallback()
{
    ::DeliverGameCenterCallback();
}

ApplicationLayerServices& GetApplicationLayerServices()
{
    ApplicationLayerServices* const services = Seams::Get<ApplicationLayerServices>();
    return services != nullptr ? *services : s_BuiltinServices;
}

