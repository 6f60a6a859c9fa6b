#include "Classes/Display/AppEngineServices.h"

#include <algorithm>

#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/LowerResBlit.h"
#include "Classes/Display/OrientationSupport.h"
#include "Platform/Display/Screen.h"

namespace
{
AppEngineServices s_DefaultServices;
AppEngineServices* s_EngineServices = &s_DefaultServices;
}

void AppEngineServices::SetCurrentViewport(const int viewport[4])
{
    for (int i = 0; i < 4; ++i)
        m_Viewport[i] = viewport[i];
}

void AppEngineServices::BlitToBackBuffer(const LowerResBlitTexture& texture)
{
    DrawTextureOverBackBuffer(texture);
}

void AppEngineServices::OnForcedOrientation(int orientation)
{
    DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
    TamsoView* const view = main != nullptr ? main->GetTamsoView() : nullptr;
    if (view == nullptr)
        return;
    view->WillRotateTo(orientation);
    ApplyOrientationToView(view, orientation);
    view->LayoutSubviews();
    view->DidRotate();
}

OwnedPtr<TamsoView, kMemDefault> AppEngineServices::InitTamsoView()
{
    const Screen* const main = ScreenList::GetMainScreen();
    OwnedPtr<TamsoView, kMemDefault> view =
        TAMSO_NEW_OWNED(TamsoView, kMemDefault)(main != nullptr ? main->GetBounds() : Rectf(0, 0, 0, 0));
    if (main != nullptr)
        view->SetContentScaleFactor(main->GetScale());
    view->SetAutoresizingMask(18);
    return view;
}

int GetAntiAliasingLevel(int defaultLevel)
{
    return std::clamp(GetAppEngineServices().GetQualityAntiAliasing(defaultLevel), 0, 4);
}

AppEngineServices& GetAppEngineServices()
{
    return *s_EngineServices;
}

AppEngineServices* SetAppEngineServices(AppEngineServices* services)
{
    AppEngineServices* const previous = s_EngineServices;
    s_EngineServices = services != nullptr ? services : &s_DefaultServices;
    return previous;
}
