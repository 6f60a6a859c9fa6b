/*
 * A finished touch takes the view out of its window and stops the movie.
 */
#include "Classes/Movies/CancelMovieView.h"

#include "Classes/Movies/MoviePlayerContext.h"

CancelMovieView::CancelMovieView(const Rectf& frame, MoviePlayerContext* context, float startTime)
    : View(frame), m_MoviePlayerContext(context), m_MovieStartTime(startTime)
{
    SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
}

void CancelMovieView::TouchesEnded(const TouchSet&, const TouchSet&)
{
    RemoveFromSuperview();
    // stop() destroys this view through the context's finish(), so nothing may touch a member
    // after it.
    if (m_MoviePlayerContext != nullptr)
        m_MoviePlayerContext->stop();
}
