using TamsoEngine;

// Shows its up object, or its down object while the item is pressed; with releaseEndsPress the
// down look lasts until the pointer is lifted, even off the item.
public class Kit2dUIPressStateButton : Kit2dUIWidget
{
    public GameObject upObject;
    public GameObject downObject;
    public bool releaseEndsPress;
    bool downShown;

    // Only stored: the subscription made when the button was enabled stays.
    public bool ReleaseEndsPress
    {
        get { return releaseEndsPress; }
        set { releaseEndsPress = value; }
    }

    void Awake()
    {
        Refresh();
    }

    void OnEnable()
    {
        if (boundItem == null)
            return;
        boundItem.PressStarted += ShowDown;
        if (releaseEndsPress)
            boundItem.PointerLifted += ShowUp;
        else
            boundItem.PressEnded += ShowUp;
    }

    void OnDisable()
    {
        if (boundItem == null)
            return;
        boundItem.PressStarted -= ShowDown;
        boundItem.PointerLifted -= ShowUp;
        boundItem.PressEnded -= ShowUp;
    }

    void ShowDown()
    {
        downShown = true;
        Refresh();
    }

    void ShowUp()
    {
        downShown = false;
        Refresh();
    }

    void Refresh()
    {
        SetObjectActiveIfPresent(upObject, !downShown);
        SetObjectActiveIfPresent(downObject, downShown);
    }
}
