#include "Classes/GameServices/GameCenterScreens.h"

#include <memory>

#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Display/Button.h"
#include "Platform/Display/View.h"
#include "Platform/Display/ViewController.h"

namespace
{
constexpr float kButtonWidth = 80.0f;
constexpr float kButtonHeight = 44.0f;

class GameCenterScreen : public ViewController
{
public:
    GameCenterScreen(const Rectf& frame, const std::string* category, int timeScope)
        : m_View(frame), m_Done(kButtonTypeRoundedRect, Rectf(frame.width - kButtonWidth, 0.0f, kButtonWidth, kButtonHeight))
    {
        m_View.SetBackgroundColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        m_Done.SetTitle("Done");
        // The button is part of the screen it releases: the release waits for the next turn.
        m_Done.SetTouchUpInsideAction([](Button&) {
            if (Application* const application = Application::GetShared())
                application->GetRunLoop().PerformAfterDelay(&FinishGameCenterScreen, 0.0);
        });
        m_View.AddSubview(&m_Done);
        SetView(&m_View);
        if (category != nullptr)
        {
            m_Category = *category;
            m_TimeScope = timeScope;
        }
    }
    ~GameCenterScreen() override { m_Done.RemoveFromSuperview(); }

    ViewControllerMethods& GetMethods() const override
    {
        static ViewControllerMethods methods;
        return methods;
    }

    std::string m_Category;
    int m_TimeScope = -1;

private:
    View m_View;
    Button m_Done;
};

std::unique_ptr<GameCenterScreen>& Shown()
{
    static std::unique_ptr<GameCenterScreen> screen;
    return screen;
}
}

void PresentGameCenterScreen(ViewController* root, GameCenterScreenKind kind, const std::string* category, int timeScope)
{
    if (root == nullptr || Shown() != nullptr)
        return;
    const Rectf frame = root->GetView() != nullptr ? root->GetView()->GetBounds() : Rectf(0.0f, 0.0f, 320.0f, 480.0f);
    Shown() = std::make_unique<GameCenterScreen>(frame, kind == GameCenterScreenKind::kLeaderboard ? category : nullptr, timeScope);
    root->PresentViewController(Shown().get(), true);
}

ViewController* GetShownGameCenterScreen()
{
    return Shown().get();
}

std::string GetShownGameCenterCategory()
{
    return Shown() != nullptr ? Shown()->m_Category : std::string();
}

int GetShownGameCenterTimeScope()
{
    return Shown() != nullptr ? Shown()->m_TimeScope : -1;
}

void FinishGameCenterScreen()
{
    if (Shown() == nullptr)
        return;
    Shown()->DismissViewController(true);
    Shown().reset();
}
