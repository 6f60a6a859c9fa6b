#pragma once

#include "Platform/Display/View.h"

class MoviePlayerContext;

// A clear view over the whole window that ends the movie when a touch on it ends.
class CancelMovieView : public View
{
public:
    CancelMovieView(const Rectf& frame, MoviePlayerContext* context, float startTime);

    void TouchesBegan(const TouchSet&, const TouchSet&) override {}
    void TouchesEnded(const TouchSet& touches, const TouchSet& all) override;

    float GetMovieStartTime() const { return m_MovieStartTime; }
    void SetContext(MoviePlayerContext* context) { m_MoviePlayerContext = context; }

private:
    MoviePlayerContext* m_MoviePlayerContext;  // not owned
    float m_MovieStartTime;
};
