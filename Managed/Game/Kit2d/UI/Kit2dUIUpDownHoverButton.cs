using System;
using TamsoEngine;

// Up, down and hover objects for an item; LitChanged tells when IsLit (down or hovered) changes.
// One object may serve as both down and hover object.
public class Kit2dUIUpDownHoverButton : Kit2dUIWidget
{
    public GameObject upObject;
    public GameObject downObject;
    public GameObject hoverObject;
    public event Action<Kit2dUIUpDownHoverButton> LitChanged;
    public bool releaseEndsPress;
    bool downShown;
    bool hoverShown;

    public bool ReleaseEndsPress
    {
        get { return releaseEndsPress; }
        set { releaseEndsPress = value; }
    }

    // True lights it as hovered; false clears both looks when both are on, else the one that is.
    public bool IsLit
    {
        get { return downShown || hoverShown; }
        set
        {
            if (value == downShown && !hoverShown)
                return;
            if (value)
            {
                hoverShown = true;
            }
            else if (downShown && hoverShown)
            {
                downShown = false;
                hoverShown = false;
            }
            else if (downShown)
            {
                downShown = false;
            }
            else
            {
                hoverShown = false;
            }
            Refresh();
            RaiseLitChanged();
        }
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
        boundItem.PointerEntered += HoverIn;
        boundItem.PointerLeft += HoverOut;
    }

    void OnDisable()
    {
        if (boundItem == null)
            return;
        boundItem.PressStarted -= ShowDown;
        boundItem.PointerLifted -= ShowUp;
        boundItem.PressEnded -= ShowUp;
        boundItem.PointerEntered -= HoverIn;
        boundItem.PointerLeft -= HoverOut;
    }

    void RaiseLitChanged()
    {
        if (LitChanged != null)
            LitChanged(this);
    }

    void ShowDown()
    {
        if (downShown)
            return;
        downShown = true;
        Refresh();
        if (!hoverShown)
            RaiseLitChanged();
    }

    void ShowUp()
    {
        if (!downShown)
            return;
        downShown = false;
        Refresh();
        if (!hoverShown)
            RaiseLitChanged();
    }

    void HoverIn()
    {
        if (hoverShown)
            return;
        hoverShown = true;
        Refresh();
        if (!downShown)
            RaiseLitChanged();
    }

    void HoverOut()
    {
        if (!hoverShown)
            return;
        hoverShown = false;
        Refresh();
        if (!downShown)
            RaiseLitChanged();
    }

    void Refresh()
    {
        SetObjectActiveIfPresent(upObject, !downShown && !hoverShown);
        if (downObject != null && downObject == hoverObject)
        {
            downObject.SetActive(downShown || hoverShown);
            return;
        }
        SetObjectActiveIfPresent(downObject, downShown);
        SetObjectActiveIfPresent(hoverObject, hoverShown);
    }
}
