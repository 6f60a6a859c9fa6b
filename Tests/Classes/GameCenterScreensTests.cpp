/*
 * Presents Game Center screens from a small root controller and checks what is shown, with which
 * category and time scope, until the screen is finished. The shown screen is global state, so each
 * case finishes its own before the next begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/GameServices/GameCenterScreens.h"
#include "Platform/Display/View.h"
#include "Platform/Display/ViewController.h"

namespace
{
// A root controller with just a view, whose 480 by 320 frame the presented screen is expected to
// take over.
class Presenter : public ViewController
{
public:
    Presenter() { SetView(&m_View); }
    ViewControllerMethods& GetMethods() const override
    {
        // One table shared by all instances, created on first use.
        static ViewControllerMethods methods;
        return methods;
    }

private:
    View m_View{Rectf(0.0f, 0.0f, 480.0f, 320.0f)};
};

TEST(GameCenterScreens, AScreenIsPresentedFromTheRootUntilFinished)
{
    struct Case
    {
        GameCenterScreenKind kind;
        const char* category;
        int timeScope;
        const char* shownCategory;
        int shownScope;
    };
    // Without a category the time scope is not kept: 2 goes in and -1 comes out. With "maze" the
    // scope of 1 is kept.
    const Case cases[] = {
        {GameCenterScreenKind::kAchievements, nullptr, 2, "", -1},
        {GameCenterScreenKind::kLeaderboard, nullptr, 2, "", -1},
        {GameCenterScreenKind::kLeaderboard, "maze", 1, "maze", 1},
    };
    for (const Case& test : cases)
    {
        Presenter root;
        const std::string category = test.category != nullptr ? test.category : "";
        // The category goes in as a pointer, so null stays distinct from an empty name.
        PresentGameCenterScreen(&root, test.kind, test.category != nullptr ? &category : nullptr, test.timeScope);
        ViewController* const shown = GetShownGameCenterScreen();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(root.GetPresentedViewController(), shown);
        EXPECT_EQ(shown->GetView()->GetFrame(), Rectf(0.0f, 0.0f, 480.0f, 320.0f));
        EXPECT_EQ(GetShownGameCenterCategory(), test.shownCategory);
        EXPECT_EQ(GetShownGameCenterTimeScope(), test.shownScope);

        Presenter other;
        PresentGameCenterScreen(&other, GameCenterScreenKind::kAchievements, nullptr, 2);
        EXPECT_EQ(other.GetPresentedViewController(), nullptr) << "one screen at a time";

        FinishGameCenterScreen();
        EXPECT_EQ(root.GetPresentedViewController(), nullptr);
        EXPECT_EQ(GetShownGameCenterScreen(), nullptr);
    }
    // With no root nothing is shown, and finishing when no screen is up must leave things as they
    // are.
    PresentGameCenterScreen(nullptr, GameCenterScreenKind::kAchievements, nullptr, 2);
    EXPECT_EQ(GetShownGameCenterScreen(), nullptr);
    FinishGameCenterScreen();
}
}
