#pragma once

#include "Platform/Display/View.h"

// The spinning indicator shown over the splash screen while loading, and by scripts; at most
// one exists. Styles are the interface's numbering; negative styles show none.
class ActivityIndicator : public View
{
public:
    explicit ActivityIndicator(int style);

    int GetStyle() const { return m_Style; }
    bool IsAnimating() const { return m_Animating; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    // Centred in its parent.
    void LayoutSubviews() override;
    const Rectf& GetCenteredFrame() const { return m_Centered; }

private:
    int m_Style;
    bool m_Animating = false;
    Rectf m_Centered = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
};

void ShowActivityIndicator(View* parent, int style);
void ShowActivityIndicatorWithPlayerStyle(View* parent);
void HideActivityIndicator();
ActivityIndicator* GetActivityIndicator();
void StartActivityIndicatorFromScript();
void StopActivityIndicatorFromScript();
