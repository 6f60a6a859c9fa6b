/*
 * Connects loading, playback and layout of one movie. The constructor starts the load, whose
 * queued completion creates the item and player and honours an earlier Play; the item's end, Stop
 * or an unplayable asset then leads to one queued finish notice. Queued tasks reach the controller
 * through a weak token, so they do nothing once it is gone. The view controller hosts the views
 * and repeats the layout when its bounds may have changed.
 */
#include "Platform/Media/MoviePlayerController.h"

#include <algorithm>

#include "Platform/Media/MainQueue.h"

MoviePlayerController::MoviePlayerController(const MediaURL& url)
    : m_URL(url), m_BackgroundView(Rectf(0.0f, 0.0f, 0.0f, 0.0f)), m_PictureView(Rectf(0.0f, 0.0f, 0.0f, 0.0f)),
      m_Alive(std::make_shared<MoviePlayerController*>(this))
{
    m_BackgroundView.AddSubview(&m_PictureView);
    m_Asset = MovieAsset::CreateWithURL(url);
    if (m_Asset == nullptr)
        return;
    std::weak_ptr<MoviePlayerController*> alive = m_Alive;
    m_Asset->LoadValuesAsynchronously({"playable", "duration"}, [alive]() {
        if (std::shared_ptr<MoviePlayerController*> self = alive.lock())
            (*self)->PrepareItem();
    });
}

// m_Alive is declared last and so destroyed first, which expires the token before the other
// members go.
MoviePlayerController::~MoviePlayerController() = default;

void MoviePlayerController::SetScalingMode(MovieScalingMode mode)
{
    m_ScalingMode = mode;
    LayoutMovie();
}

void MoviePlayerController::LayoutMovie()
{
    // The background comes first because the picture is placed within its bounds. Without a track
    // the size stays 0 x 0 and the picture covers the view.
    if (const View* shownIn = m_BackgroundView.GetSuperview())
        m_BackgroundView.SetFrame(shownIn->GetBounds());
    float width = 0.0f;
    float height = 0.0f;
    if (m_Asset != nullptr && !m_Asset->VideoTracks().empty())
    {
        width = m_Asset->VideoTracks().front().naturalWidth;
        height = m_Asset->VideoTracks().front().naturalHeight;
    }
    m_PictureView.SetFrame(MoviePictureFrame(m_BackgroundView.GetBounds(), width, height, m_ScalingMode));
}

void MoviePlayerController::PrepareItem()
{
    if (!m_Asset->IsPlayable())
    {
        PostFinished();
        return;
    }
    LayoutMovie();
    m_Item = PlayerItem::CreateWithAsset(m_Asset);
    m_Player = std::make_unique<MoviePlayer>(m_Item);
    m_Item->AddEndObserver([this]() { PostFinished(); });
    // The item is not ready yet, so the clock runs without an upper limit until the item's own
    // queued task sets its status.
    if (m_WantsPlay)
        m_Player->Play();
}

void MoviePlayerController::Play()
{
    m_WantsPlay = true;
    if (m_Player != nullptr)
        m_Player->Play();
}

void MoviePlayerController::Pause()
{
    m_WantsPlay = false;
    if (m_Player != nullptr)
        m_Player->Pause();
}

void MoviePlayerController::Stop()
{
    // Also clears m_WantsPlay, so a movie stopped while loading does not start later.
    Pause();
    if (m_Player != nullptr)
        m_Player->SeekToTime(MediaTimeZero());
    PostFinished();
}

void MoviePlayerController::PostFinished()
{
    // The flag is not reset, so a Stop after the natural end, or a second playback, reports
    // nothing more.
    if (m_Finished)
        return;
    m_Finished = true;
    std::weak_ptr<MoviePlayerController*> alive = m_Alive;
    MediaMainQueue::Get().Post([alive]() {
        std::vector<std::pair<int, Observer>> observers;
        // The list is copied when the task runs, so observers added after posting are included.
        // The strong token is released before the calls; holding it would keep expired() false
        // after a delete.
        if (std::shared_ptr<MoviePlayerController*> self = alive.lock())
            observers = (*self)->m_FinishObservers;
        // An observer may delete the controller: the rest then hear nothing.
        for (const auto& entry : observers)
        {
            if (alive.expired())
                return;
            entry.second();
        }
    });
}

int MoviePlayerController::AddPlaybackDidFinishObserver(Observer observer)
{
    m_FinishObservers.emplace_back(m_NextHandle, std::move(observer));
    return m_NextHandle++;
}

void MoviePlayerController::RemoveObserver(int handle)
{
    const auto matches = [&](const std::pair<int, Observer>& entry) { return entry.first == handle; };
    m_FinishObservers.erase(std::remove_if(m_FinishObservers.begin(), m_FinishObservers.end(), matches), m_FinishObservers.end());
}

MoviePlayerViewController::MoviePlayerViewController(const MediaURL& url)
    : m_Player(url), m_View(Rectf(0.0f, 0.0f, 0.0f, 0.0f))
{
    m_View.AddSubview(&m_Player.BackgroundView());
    SetView(&m_View);
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    // m_View is destroyed before m_Player, so the views are unlinked first while both still exist.
    m_Player.BackgroundView().RemoveFromSuperview();
    m_View.RemoveFromSuperview();
}

void MoviePlayerViewController::ViewDidAppear(bool)
{
    m_Player.LayoutMovie();
}

void MoviePlayerViewController::DidRotateFromInterfaceOrientation(int)
{
    m_Player.LayoutMovie();
}

ViewControllerMethods& MoviePlayerViewController::GetMethods() const
{
    static ViewControllerMethods s_Methods;
    return s_Methods;
}
