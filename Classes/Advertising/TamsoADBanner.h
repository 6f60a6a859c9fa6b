#pragma once

#include "Platform/AdKit/PlatformBanner.h"
#include "Platform/Display/View.h"
#include "Runtime/Math/Vector2.h"

enum class AdBannerType
{
    kStandard = 0,
    kMediumRectangle = 1
};

// A banner advertisement placed in a parent view (the engine's view) and kept laid out across
// rotations. The layout code's bits 0-1 give the vertical place and bits 2-3 the horizontal one
// (0 top or left, 1 bottom or right, 2 centre, 3 the script's position); a standard banner reads
// only bit 0 and is always centred horizontally; -1 is the position the script gave. The banner
// starts below the visible area until shown; a touch on a loaded one starts its action, which
// pauses the engine while it stays in the application and raises banner-clicked when it ends.
// Main thread only.
class TamsoADBanner : private AdKit::PlatformBanner::Listener
{
public:
    TamsoADBanner(View& parent, int layout, AdBannerType type);
    ~TamsoADBanner() override;
    TamsoADBanner(const TamsoADBanner&) = delete;
    TamsoADBanner& operator=(const TamsoADBanner&) = delete;

    View& GetView() { return m_View; }
    bool IsAdVisible() const { return m_Showing; }
    bool IsBannerLoaded() const { return m_Banner.IsLoaded(); }

    void Show(bool show);
    void Layout(int code);
    // The centre goes to half the parent's width and half the banner's height + y times the
    // parent's height; x is not used.
    void Move(float x, float y);
    // The top-left corner and the size as fractions of the parent's size.
    Vector2f GetPosition() const;
    Vector2f GetSize() const;

    // Interface orientations 1 and 2 take the portrait content size, the others the landscape one.
    void Orient(int interfaceOrientation);
    // The content sizes the banner may take: portrait when the screen allows portrait or upside
    // down, landscape when it allows either landscape; set when the banner is made.
    AdKit::BannerContentSizes GetRequiredContentSizes() const { return m_Banner.GetRequiredContentSizes(); }
    AdKit::BannerContentSize GetCurrentContentSize() const { return m_Banner.GetCurrentContentSize(); }

private:
    class BannerView : public View
    {
    public:
        BannerView(TamsoADBanner& owner, const Rectf& frame) : View(frame), m_Owner(owner) {}
        void TouchesBegan(const TouchSet& touches, const TouchSet& all) override;

    private:
        TamsoADBanner& m_Owner;
    };

    bool BannerActionShouldBegin(bool willLeaveApplication) override;
    void BannerActionFinished() override;
    void BannerLoaded() override;
    void BannerFailed(const AdKit::AdError& error) override;

    float CentreX(const View& parent, const Vector2f& size) const;
    float CentreY(const View& parent, const Vector2f& size) const;
    void LayoutBanner();

    View& m_Parent;
    AdBannerType m_Type;
    BannerView m_View;
    AdKit::PlatformBanner m_Banner;
    int m_Layout;
    Vector2f m_UserCentre = Vector2f(0.0f, 0.0f);
    bool m_Showing = false;
    int m_WillRotateObserver = 0;
    int m_DidRotateObserver = 0;
};

// Type 0 always; type 1 from system 6.0; no other type.
bool IsBannerTypeAvailable(int type);
