/*
 * Places an advertisement banner over a parent view and reports its events to the engine. Show,
 * Layout, Move and the rotation observers change a little state (shown flag, layout code, script
 * centre, content size) and then call LayoutBanner, which works out the frame afresh from that
 * state. The platform banner reports back through the listener methods, which pause the engine,
 * queue events or take the banner out of sight. A banner that is not shown is moved below the
 * parent, not removed from it.
 */
#include "Classes/Advertising/TamsoADBanner.h"

#include "Classes/Advertising/Advertising.h"
#include "Classes/Base/AppEngineInterface.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Display/TamsoViewController.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Application/NotificationCenter.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kUserLayout = -1;
constexpr int kFlexibleWidthAndHeight = 18;
// Used in place of the platform's content size, so a medium rectangle keeps its size in both
// orientations.
const Vector2f kMediumRectangleSize(300.0f, 250.0f);

// The centre coordinate of a place: 0 the near edge, 1 the far edge, 2 the middle, else the
// script's coordinate.
float Place(int place, float parentLength, float bannerLength, float user)
{
    // With a parent length of 480 and a banner of 50, place 0 gives 25, place 1 gives 455 and
    // place 2 gives 240.
    switch (place)
    {
        case 0: return bannerLength / 2.0f;
        case 1: return parentLength - bannerLength / 2.0f;
        case 2: return parentLength / 2.0f;
        default: return user;
    }
}

// The platform's identifiers from system 4.2 on, the fixed-size ones before.
AdKit::BannerContentSize PortraitContentSize()
{
    return GetSystemVersionFlags().atLeast4_2 ? AdKit::BannerContentSize::kPortrait : AdKit::BannerContentSize::k320x50;
}

AdKit::BannerContentSize LandscapeContentSize()
{
    return GetSystemVersionFlags().atLeast4_2 ? AdKit::BannerContentSize::kLandscape : AdKit::BannerContentSize::k480x32;
}

// Portrait for the screen's portrait and upside-down orientations (bits 1 and 2), landscape for
// either landscape one (bits 4 and 8).
AdKit::BannerContentSizes RequiredContentSizes()
{
    // A set of bits: with portrait and one landscape orientation allowed both sizes are in it,
    // with none allowed it stays 0.
    AdKit::BannerContentSizes sizes = 0;
    if (IsAutorotationEnabled(1) || IsAutorotationEnabled(2))
        sizes |= AdKit::ContentSizeBit(PortraitContentSize());
    if (IsAutorotationEnabled(4) || IsAutorotationEnabled(8))
        sizes |= AdKit::ContentSizeBit(LandscapeContentSize());
    return sizes;
}
}

void TamsoADBanner::BannerView::TouchesBegan(const TouchSet&, const TouchSet&)
{
    m_Owner.m_Banner.Touch();
}

TamsoADBanner::TamsoADBanner(View& parent, int layout, AdBannerType type)
    : m_Parent(parent), m_Type(type), m_View(*this, parent.GetBounds()), m_Banner(GetAdService(), *this), m_Layout(layout)
{
    m_View.SetAutoresizingMask(kFlexibleWidthAndHeight);
    m_Banner.SetRequiredContentSizes(RequiredContentSizes());
    m_Parent.AddSubview(&m_View);
    // The content size must be set before LayoutBanner, which reads it to size the frame.
    Orient(InterfaceState::GetStatusBarOrientation());
    LayoutBanner();
    NotificationCenter& center = NotificationCenter::GetDefault();
    m_WillRotateObserver = center.AddObserver("kTamsoViewWillRotate", [this](const Notification&) { m_View.SetHidden(true); });
    // Both observers capture this, so the destructor has to remove them before the object goes
    // away.
    m_DidRotateObserver = center.AddObserver("kTamsoViewDidRotate", [this](const Notification& notification) {
        if (m_Showing)
            m_View.SetHidden(false);
        // The notification's object is untyped, so the poster must pass a TamsoViewControllerBase
        // or null. Null keeps the content size, but the layout is still redone for the new bounds.
        if (const auto* controller = static_cast<const TamsoViewControllerBase*>(notification.object))
            Orient(controller->GetInterfaceOrientation());
        LayoutBanner();
    });
    SetViewTouchPolicy(&m_View, 1);
}

TamsoADBanner::~TamsoADBanner()
{
    NotificationCenter::GetDefault().RemoveObserver(m_WillRotateObserver);
    NotificationCenter::GetDefault().RemoveObserver(m_DidRotateObserver);
    ClearViewTouchPolicy(&m_View);
    m_View.RemoveFromSuperview();
}

void TamsoADBanner::Show(bool show)
{
    // Unhides even for show == false: the rotation observer leaves an unshown banner hidden, and
    // being out of sight otherwise rests on the frame alone.
    m_View.SetHidden(false);
    m_Showing = show;
    LayoutBanner();
}

void TamsoADBanner::Layout(int code)
{
    m_Layout = code;
    LayoutBanner();
}

void TamsoADBanner::Move(float, float y)
{
    const Rectf& parent = m_Parent.GetBounds();
    // The banner's top edge lands at y times the parent's height: with y 0.5, a parent of 480 and
    // a banner of 50 the centre is 265 and the top 240.
    m_UserCentre = Vector2f(parent.width / 2.0f, m_View.GetFrame().height / 2.0f + y * parent.height);
    m_Layout = kUserLayout;
    LayoutBanner();
}

Vector2f TamsoADBanner::GetPosition() const
{
    const Rectf& parent = m_Parent.GetBounds();
    const Rectf& frame = m_View.GetFrame();
    // For an unshown banner the vertical fraction is above 1, since its frame lies below the
    // parent.
    return Vector2f(frame.x / parent.width, frame.y / parent.height);
}

Vector2f TamsoADBanner::GetSize() const
{
    const Rectf& parent = m_Parent.GetBounds();
    const Rectf& frame = m_View.GetFrame();
    return Vector2f(frame.width / parent.width, frame.height / parent.height);
}

// Does not move the frame; a caller follows it with LayoutBanner.
void TamsoADBanner::Orient(int interfaceOrientation)
{
    const bool portrait = interfaceOrientation == 1 || interfaceOrientation == 2;
    m_Banner.SetCurrentContentSize(portrait ? PortraitContentSize() : LandscapeContentSize());
}

float TamsoADBanner::CentreX(const View& parent, const Vector2f& size) const
{
    const float width = parent.GetBounds().width;
    if (m_Type == AdBannerType::kStandard)
        return width / 2.0f;
    const int place = m_Layout == kUserLayout ? 3 : (m_Layout >> 2) & 3;
    return Place(place, width, size.x, m_UserCentre.x);
}

float TamsoADBanner::CentreY(const View& parent, const Vector2f& size) const
{
    const float height = parent.GetBounds().height;
    // The top edge ends half a banner below the parent: 480 + 50 puts the centre at 530 and the
    // top at 505.
    if (!m_Showing)
        return height + size.y;
    const int mask = m_Type == AdBannerType::kStandard ? 1 : 3;
    // The test for -1 has to come before the mask: -1 & 1 is 1, which would put a standard banner
    // at the bottom instead of at the script's position.
    const int place = m_Layout == kUserLayout ? 3 : m_Layout & mask;
    return Place(place, height, size.y, m_UserCentre.y);
}

void TamsoADBanner::LayoutBanner()
{
    const AdKit::BannerPoints points = AdKit::GetBannerContentPoints(m_Banner.GetCurrentContentSize());
    const Vector2f size = m_Type == AdBannerType::kMediumRectangle ? kMediumRectangleSize : Vector2f(points.width, points.height);
    const float x = CentreX(m_Parent, size);
    const float y = CentreY(m_Parent, size);
    // Turns the centre into a top-left corner. A medium rectangle with code 9 (vertical 1,
    // horizontal 2) in a 1024 by 768 parent has its centre at (512, 643) and its corner at (362,
    // 518).
    m_View.SetFrame(Rectf(x - size.x / 2.0f, y - size.y / 2.0f, size.x, size.y));
    m_Parent.LayoutSubviews();
}

bool TamsoADBanner::BannerActionShouldBegin(bool willLeaveApplication)
{
    if (!willLeaveApplication)
        SetPause(true);
    return true;
}

void TamsoADBanner::BannerActionFinished()
{
    SetPause(false);
    QueueBannerClickedEvent();
}

void TamsoADBanner::BannerLoaded()
{
    QueueBannerLoadedEvent();
}

void TamsoADBanner::BannerFailed(const AdKit::AdError& error)
{
    PrintConsole("ADBannerView error: %s\n", error.description.c_str());
    // After a failure the banner stays out of sight until Show(true) is called; a later load only
    // queues its event.
    m_Showing = false;
    LayoutBanner();
}

bool IsBannerTypeAvailable(int type)
{
    if (type == static_cast<int>(AdBannerType::kStandard))
        return true;
    return type == static_cast<int>(AdBannerType::kMediumRectangle) && IsSystemVersionAtLeast("6.0");
}
