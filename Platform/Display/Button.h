#pragma once

#include <functional>

#include "Platform/Display/View.h"
#include "Runtime/Utilities/EngineString.h"

enum ButtonType
{
    kButtonTypeCustom = 0,
    kButtonTypeRoundedRect = 1
};

// A control with a title that runs its action when a touch that began on it ends inside its
// bounds (touch-up inside). It handles its own touches: none pass to its superview.
class Button : public View
{
public:
    typedef std::function<void(Button& button)> Action;

    Button(ButtonType type, const Rectf& frame);

    ButtonType GetButtonType() const { return m_Type; }
    // The title of the normal state.
    const EngineString& GetTitle() const { return m_Title; }
    void SetTitle(const char* title) { m_Title = title; }
    void SetTouchUpInsideAction(Action action) { m_Action = std::move(action); }
    // While a touch that began on the button is inside it.
    bool IsHighlighted() const { return m_Tracking != nullptr && m_Inside; }

    void TouchesBegan(const TouchSet& touches, const TouchSet& all) override;
    void TouchesMoved(const TouchSet& touches, const TouchSet& all) override;
    void TouchesEnded(const TouchSet& touches, const TouchSet& all) override;
    void TouchesCancelled(const TouchSet& touches, const TouchSet& all) override;

private:
    bool ContainsTouch(const Touch& touch) const;

    ButtonType m_Type;
    EngineString m_Title;
    Action m_Action;
    // The touch the button follows, the first that began on it; compared only.
    const Touch* m_Tracking = nullptr;
    bool m_Inside = false;
};
