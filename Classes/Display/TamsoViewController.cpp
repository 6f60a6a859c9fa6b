/*
 * Passes both halves of an interface rotation on to the attached view and announces each with a
 * notification. Interface animations follow the autorotation setting from the first half until the
 * second.
 */
#include "Classes/Display/TamsoViewController.h"

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/OrientationSupport.h"
#include "Platform/Display/InterfaceState.h"

void TamsoViewControllerBase::WillRotateToInterfaceOrientation(int orientation, float)
{
    InterfaceState::SetAnimationsEnabled(GetAppEngineServices().UseOSAutorotation());
    if (m_TamsoView != nullptr)
        m_TamsoView->WillRotateTo(FromUIInterfaceOrientation(orientation));
    GetAppEngineServices().PostNotification("kTamsoViewWillRotate", this);
}

void TamsoViewControllerBase::DidRotateFromInterfaceOrientation(int)
{
    GetAppEngineServices().PostNotification("kTamsoViewDidRotate", this);
    if (GetView() != nullptr)
        GetView()->LayoutSubviews();
    if (m_TamsoView != nullptr)
        m_TamsoView->DidRotate();
    // Animations come back on here whatever WillRotateToInterfaceOrientation chose, so its choice
    // lasts for this one rotation only.
    InterfaceState::SetAnimationsEnabled(true);
}

ViewControllerMethods& TamsoDefaultViewController::ClassMethods()
{
    static ViewControllerMethods methods;
    return methods;
}
