// The fixed texts the game's scripts and scenes share: tags, messages, scenes, scene objects and
// preference keys. The scenes use exactly these values.
public static class GameNames
{
    public const int LevelCount = 24;

    // Tags of the trigger objects and of the lift receiver; the lift releases the marker that
    // follows the ball.
    public const string HoleTag = "Respawn";
    public const string GoalTag = "Finish";
    public const string LiftTag = "GameController";
    public const string LiftMessage = ReleaseMessage;

    // Scenes of the build.
    public const string MenuScene = "Menu";
    public const string GameScene = "Maze";

    // Objects of the game scene the ball shows and hides; the end panel bears the menu's name.
    public const string FallPanel = "Fall Panel";
    public const string LevelDonePanel = "Level Done Panel";
    public const string EndPanel = MenuScene;
    public const string PlayPanel = "Play Panel";
    public const string GameDonePanel = "Game Done Panel";

    // Player preferences.
    public const string CurrentLevelKey = "CurrentLevel";
    public const string UnlockedLevelKey = "UnlockedLevel";
    public const string AttemptCounterKey = "Attempts";
    public const string MenuResetKey = "MenuReset";
    public const string AdsUnlockedKey = "AdsUnlocked";
    public const string PlayTimeKey = "PlayTime";

    // The levels document: level elements and the separator of a row's cells.
    public const string LevelTag = "level";
    public const string CellSeparator = ",";

    // The coroutines the level-select menu starts by name.
    public const string SlideMethod = "Slide";
    public const string ScrollMethod = "Scroll";

    // The marker that follows the ball, and its release message.
    public const string FollowTargetName = "Ball";
    public const string ReleaseMessage = "Release";

    // The one placement of every interstitial source, and the message of a closed interstitial.
    public const string DefaultLocation = "Default";
    public const string InterstitialClosedMessage = "InterstitialClosed";
}
