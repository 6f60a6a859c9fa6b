#include "Classes/Display/ActivityIndicator.h"

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/OrientationSupport.h"

namespace
{
// The interface's indicator sizes: 37 points for the large style 0, 20 otherwise.
const float kLargeSize = 37.0f;
const float kSmallSize = 20.0f;

ActivityIndicator* s_Indicator = nullptr;
View* s_Parent = nullptr;
}

ActivityIndicator::ActivityIndicator(int style)
    : View(Rectf(0.0f, 0.0f, style == 0 ? kLargeSize : kSmallSize, style == 0 ? kLargeSize : kSmallSize)),
      m_Style(style)
{
}

void ActivityIndicator::LayoutSubviews()
{
    if (s_Parent == nullptr)
        return;
    const Rectf& parent = s_Parent->GetBounds();
    const Rectf& own = GetBounds();
    m_Centered = Rectf(parent.width * 0.5f - own.width * 0.5f, parent.height * 0.5f - own.height * 0.5f, own.width,
                       own.height);
}

void ShowActivityIndicator(View* parent, int style)
{
    if (s_Indicator != nullptr || style < 0 || parent == nullptr)
        return;
    s_Indicator = TAMSO_NEW(ActivityIndicator, kMemDefault)(style);
    ApplyMainScreenScale(s_Indicator);
    s_Parent = parent;
    parent->AddSubview(s_Indicator);
    s_Indicator->LayoutSubviews();
    s_Indicator->StartAnimating();
}

void ShowActivityIndicatorWithPlayerStyle(View* parent)
{
    ShowActivityIndicator(parent, GetAppEngineServices().GetActivityIndicatorStyleSetting());
}

void HideActivityIndicator()
{
    if (s_Indicator == nullptr)
        return;
    s_Indicator->StopAnimating();
    s_Indicator->RemoveFromSuperview();
    TAMSO_DELETE(s_Indicator, kMemDefault);
    s_Indicator = nullptr;
    s_Parent = nullptr;
}

ActivityIndicator* GetActivityIndicator()
{
    return s_Indicator;
}

void StartActivityIndicatorFromScript()
{
    DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
    ShowActivityIndicatorWithPlayerStyle(main != nullptr ? main->GetView() : nullptr);
}

void StopActivityIndicatorFromScript()
{
    HideActivityIndicator();
}
