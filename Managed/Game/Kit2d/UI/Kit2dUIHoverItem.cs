using System;
using TamsoEngine;

// Shows its outside object while the hover pointer is outside the item and its inside object
// while it is inside.
public class Kit2dUIHoverItem : Kit2dUIWidget
{
    public GameObject outsideObject;
    public GameObject insideObject;
    public event Action<Kit2dUIHoverItem> HoverChanged;
    bool isInside;

    public bool IsInside
    {
        get { return isInside; }
    }

    void Awake()
    {
        Refresh();
    }

    void OnEnable()
    {
        if (boundItem == null)
            return;
        boundItem.PointerEntered += Entered;
        boundItem.PointerLeft += Left;
    }

    void OnDisable()
    {
        if (boundItem == null)
            return;
        boundItem.PointerEntered -= Entered;
        boundItem.PointerLeft -= Left;
    }

    void Entered()
    {
        SetInside(true);
    }

    void Left()
    {
        SetInside(false);
    }

    public void SetInside(bool inside)
    {
        if (inside == isInside)
            return;
        isInside = inside;
        Refresh();
        if (HoverChanged != null)
            HoverChanged(this);
    }

    void Refresh()
    {
        SetObjectActiveIfPresent(insideObject, isInside);
        SetObjectActiveIfPresent(outsideObject, !isInside);
    }
}
