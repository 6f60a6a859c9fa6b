#include "Runtime/Player/QualityTargets.h"

#include "Runtime/Filters/LODGroupManager.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class Targets final : public QualitySettingsTargets
{
public:
    void SetAnisotropicFiltering(AnisotropicFiltering mode) override { Texture::SetAnisotropicFiltering(mode); }
    void SetMasterTextureLimit(int limit, bool reloadTextures) override
    {
        Texture::SetMasterTextureLimit(limit, reloadTextures);
    }
    bool HasLODGroupManager() const override { return GetLODGroupManagerPtr() != nullptr; }
    void SetLODBias(float bias) override
    {
        if (LODGroupManager* const manager = GetLODGroupManagerPtr())
            manager->SetLODBias(bias);
    }
    void SetMaximumLODLevel(int level) override
    {
        if (LODGroupManager* const manager = GetLODGroupManagerPtr())
            manager->SetMaximumLODLevel(level);
    }
    ScreenResolutionState GetScreenResolutionState() const override
    {
        ScreenResolutionState state;
        const ScreenManager* const screen = Seams::Get<ScreenManager>();
        if (screen == nullptr)
            return state;
        state.pendingWidth = screen->GetRequestedWidth();
        state.pendingHeight = screen->GetRequestedHeight();
        state.pendingFullScreen = screen->GetRequestedFullScreen();
        state.pendingRefreshRate = screen->GetRequestedRefreshRate();
        state.width = screen->GetWidth();
        state.height = screen->GetHeight();
        state.fullScreen = screen->IsFullScreen();
        state.refreshRate = screen->GetCurrentResolution().refreshRate;
        return state;
    }
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate) override
    {
        if (ScreenManager* const screen = Seams::Get<ScreenManager>())
            screen->RequestResolution(width, height, fullScreen, refreshRate);
    }
};

Targets s_Targets;
}

namespace PlayerQualityTargets
{
void Install()
{
    Seams::Set<QualitySettingsTargets>(&s_Targets);
}

void Remove()
{
    Seams::Set<QualitySettingsTargets>(nullptr);
}
}
