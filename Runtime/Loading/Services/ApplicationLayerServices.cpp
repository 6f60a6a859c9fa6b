#include "Runtime/Loading/Services/ApplicationLayerServices.h"

#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ApplicationLayerServices> Seams::Slot<ApplicationLayerServices>{"ApplicationLayerServices", SeamNeed::kRequired};

namespace
{
ApplicationLayerServices s_BuiltinServices;
const SeamListing s_ServicesListing{Seams::Slot<ApplicationLayerServices>};
}

void ApplicationLayerServices::DeliverGameCenterCallback()
{
    ::DeliverGameCenterCallback();
}

ApplicationLayerServices& GetApplicationLayerServices()
{
    return Seams::Get<ApplicationLayerServices>() != nullptr ? *Seams::Get<ApplicationLayerServices>() : s_BuiltinServices;
}

