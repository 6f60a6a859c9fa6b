#pragma once

#include <string>

class ViewController;

enum class GameCenterScreenKind
{
    kAchievements,
    kLeaderboard
};

// The social service's achievement and leaderboard screens: a view over the presenter's view with
// a "Done" button, presented modally (animated) from the presenter (the application's root view
// controller), one at a time; nothing without a presenter. The
// button finishes the screen in the next turn of the run loop: it is dismissed (animated) and
// released. A leaderboard screen shows
// the category and time scope only when a category is given. Main thread.
void PresentGameCenterScreen(ViewController* presenter, GameCenterScreenKind kind, const std::string* category, int timeScope);

// The screen shown now, or null.
ViewController* GetShownGameCenterScreen();
// What the shown screen was asked to show; "" and -1 when nothing is shown or no category is set.
std::string GetShownGameCenterCategory();
int GetShownGameCenterTimeScope();
// Finishes the shown screen as its button does; nothing when none is shown.
void FinishGameCenterScreen();
