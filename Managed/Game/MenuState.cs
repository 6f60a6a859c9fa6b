using TamsoEngine;

// The state the buttons of one menu share: the level page shown, whether the sliding panel is
// open and whether no page scroll is running.
public class MenuState : MonoBehaviour
{
    public int page = 1;
    public int pageCount;
    public bool panelOpen;
    public bool ready = true;

    void Start()
    {
        page = 1;
        PlayerPrefs.StoreInt(GameNames.MenuResetKey, 0);
    }
}
