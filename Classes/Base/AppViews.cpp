/*
 * Keeps one borrowed pointer to the current views object; both lookups ask it afresh and never own
 * the result.
 */
#include "Classes/Base/AppViews.h"

namespace
{
const IAppViews* s_AppViews = nullptr;
}

void SetAppViews(const IAppViews* views)
{
    s_AppViews = views;
}

ViewController* GetRootViewController()
{
    return s_AppViews != nullptr ? s_AppViews->GetRootViewController() : nullptr;
}

Window* MainDisplayWindow()
{
    return s_AppViews != nullptr ? s_AppViews->GetMainWindow() : nullptr;
}
