using System.Collections;
using TamsoEngine;

// A pressable object of the menus and of the end-of-level panels, performing its action code:
// 1 to 24 play that level when unlocked, 0 continues with the highest unlocked level, the negative
// codes slide the panel, turn the level pages, show an interstitial or change the scene.
public class MenuButton : MonoBehaviour
{
    public const int Continue = 0;
    public const int OpenPanel = -1;
    public const int ShowAdvertisement = -2;
    public const int PreviousPage = -4;
    public const int NextPage = -5;
    public const int ClosePanel = -6;
    public const int OpenMenu = -7;
    public const int Replay = -8;
    public const int PlayNext = -9;

    const float PageWidth = 768.0f;
    const float SmoothTime = 0.2f;
    const float ShownStop = 10.0f;
    const float HiddenStop = 5.0f;
    const float PageStop = 10.0f;
    static readonly Vector3 PanelShown = new Vector3(0, 0, -2);
    static readonly Vector3 PanelHidden = new Vector3(0, 1024, -2);
    static readonly Vector3 LockShown = new Vector3(0, 0, -1);
    static readonly Vector3 LockHidden = new Vector3(-768, 0, -1);

    public Transform panel;
    public Transform pageStrip;
    public Transform lockOverlay;
    public MenuState menuState;
    public int action;

    int unlockedLevel;
    Vector3 followVelocity = Vector3.Zero;

    void Start()
    {
        AdBanner.Show();
        unlockedLevel = PlayerPrefs.HasKey(GameNames.UnlockedLevelKey) ? PlayerPrefs.GetInt(GameNames.UnlockedLevelKey) : 1;
    }

    // The click of the sprite button on the same object.
    public void OnPress()
    {
        if (0 < action && action <= GameNames.LevelCount && action <= unlockedLevel)
        {
            PlayerPrefs.StoreInt(GameNames.CurrentLevelKey, action);
            Application.LoadLevelAsync(GameNames.GameScene);
            return;
        }
        Act();
    }

    public void Act()
    {
        switch (action)
        {
            case Continue:
                PlayerPrefs.StoreInt(GameNames.CurrentLevelKey, unlockedLevel);
                Application.LoadLevelAsync(GameNames.GameScene);
                break;
            case OpenPanel:
                if (!menuState.panelOpen)
                    StartCoroutine(GameNames.SlideMethod, true);
                break;
            case ShowAdvertisement:
                AdController.ShowNext();
                break;
            case PreviousPage:
                if (menuState.page > 1 && menuState.ready)
                    TurnPage(menuState.page - 1);
                break;
            case NextPage:
                if (menuState.page < menuState.pageCount && menuState.ready)
                    TurnPage(menuState.page + 1);
                break;
            case ClosePanel:
                if (menuState.panelOpen)
                    StartCoroutine(GameNames.SlideMethod, false);
                break;
            case OpenMenu:
                Application.LoadLevelAsync(GameNames.MenuScene);
                break;
            case Replay:
                Application.LoadLevelAsync(Application.loadedLevel);
                break;
            case PlayNext:
                Application.LoadLevelAsync(GameNames.GameScene);
                break;
        }
    }

    void TurnPage(int page)
    {
        menuState.ready = false;
        menuState.page = page;
        StartCoroutine(GameNames.ScrollMethod, page);
        lockOverlay.localPosition = page > unlockedLevel ? LockShown : LockHidden;
    }

    // Moves the panel to its open or closed place; the panel-open flag follows once it is there.
    IEnumerator Slide(bool open)
    {
        if (open)
        {
            StartCoroutine(GameNames.ScrollMethod, menuState.page);
            while ((PanelShown - panel.localPosition).SqrMagnitude > ShownStop)
            {
                panel.localPosition = Vector3.SmoothDamp(panel.localPosition, PanelShown, ref followVelocity, SmoothTime);
                yield return null;
            }
            panel.localPosition = PanelShown;
        }
        else
        {
            while ((PanelHidden - panel.localPosition).SqrMagnitude > HiddenStop)
            {
                panel.localPosition = Vector3.SmoothDamp(panel.localPosition, PanelHidden, ref followVelocity, SmoothTime);
                yield return null;
            }
            panel.localPosition = PanelHidden;
        }
        menuState.panelOpen = open;
    }

    // Moves the page strip to the page; the menu is ready for the next page press once it is there.
    IEnumerator Scroll(int page)
    {
        Vector3 target = new Vector3((1 - page) * PageWidth, 0, 0);
        while ((target - pageStrip.localPosition).SqrMagnitude > PageStop)
        {
            pageStrip.localPosition = Vector3.SmoothDamp(pageStrip.localPosition, target, ref followVelocity, SmoothTime);
            yield return null;
        }
        pageStrip.localPosition = target;
        menuState.ready = true;
    }
}
