using System;
using TamsoEngine;

// The clickable unit of the UI kit, on an object with a collider the input router picks: it
// keeps the press and hover state, raises its events and sends the four press messages to a
// target. Items nest: presses, releases and hovers travel up to a parent item.
public class Kit2dUIItem : MonoBehaviour
{
    public GameObject messageTarget;
    public string pressStartedMessage = "";
    public string pressEndedMessage = "";
    public string tappedMessage = "";
    public string pointerLiftedMessage = "";
    public Transform[] shownWhilePressed = new Transform[0];
    public Transform[] hiddenWhilePressed = new Transform[0];
    public Kit2dUIItem parentItem;
    public event Action PressStarted;
    public event Action PressEnded;
    public event Action Tapped;
    public event Action PointerLifted;
    public event Action PointerEntered;
    public event Action PointerLeft;
    public event Action<Kit2dUIItem> PressStartedWithItem;
    public event Action<Kit2dUIItem> PressEndedWithItem;
    public event Action<Kit2dUIItem> TappedWithItem;
    public event Action<Kit2dUIItem> PointerLiftedWithItem;
    public event Action<Kit2dUIItem> PointerEnteredWithItem;
    public event Action<Kit2dUIItem> PointerLeftWithItem;
    public bool nestedInParentItem;
    public bool acceptChildPresses;
    public bool reactsToHover;
    bool pressHeld;
    bool pointerInside;
    Kit2dUITouch lastTouch;

    public bool IsPressHeld
    {
        get { return pressHeld; }
    }

    public bool IsPointerInside
    {
        get { return pointerInside; }
    }

    public Kit2dUITouch LastTouch
    {
        get { return lastTouch; }
    }

    public Kit2dUIItem ParentItem
    {
        get { return parentItem; }
    }

    public bool NestedInParentItem
    {
        get { return nestedInParentItem; }
        set { nestedInParentItem = value; }
    }

    void Awake()
    {
        if (nestedInParentItem)
            FindParentItem();
    }

    void Start()
    {
        if (Kit2dUIInputRouter.Shared == null)
            Debug.LogErrorMessage("UI item " + name + " finds no input router in the scene; it works once one is added", this);
        if (nestedInParentItem && parentItem == null)
            FindParentItem();
    }

    public Kit2dUIItem LocateParentItem()
    {
        for (Transform ancestor = transform.parent; ancestor != null; ancestor = ancestor.parent)
        {
            Kit2dUIItem item = ancestor.GetComponent<Kit2dUIItem>();
            if (item != null)
                return item;
        }
        return null;
    }

    public void FindParentItem()
    {
        parentItem = LocateParentItem();
    }

    public void SetParentItem(Kit2dUIItem item)
    {
        parentItem = item;
    }

    public void ClearParentItem()
    {
        parentItem = null;
    }

    // The plain event, the one with the item, then the message (press events only).
    void Raise(Action plain, Action<Kit2dUIItem> withItem, string message)
    {
        if (plain != null)
            plain();
        if (withItem != null)
            withItem(this);
        if (!string.IsNullOrEmpty(message) && messageTarget != null)
            messageTarget.SendMessage(message, null, SendMessageOptions.RequireReceiver);
    }

    public bool BeginPress(Kit2dUITouch touch)
    {
        return BeginPress(touch, null);
    }

    // False when the item was held already; a press from a child presses this item only when it
    // accepts child presses. Disabled, the item stays idle but still forwards and accepts.
    public bool BeginPress(Kit2dUITouch touch, Kit2dUIItem from)
    {
        if (pressHeld)
            return false;
        lastTouch = touch;
        if ((from == null || acceptChildPresses) && enabled)
        {
            pressHeld = true;
            Raise(PressStarted, PressStartedWithItem, pressStartedMessage);
        }
        if (parentItem != null)
            parentItem.BeginPress(touch, this);
        return true;
    }

    public void RefreshTouch(Kit2dUITouch touch)
    {
        lastTouch = touch;
        if (parentItem != null)
            parentItem.RefreshTouch(touch);
    }

    public void EndPress()
    {
        if (pressHeld)
        {
            pressHeld = false;
            Raise(PressEnded, PressEndedWithItem, pressEndedMessage);
            Raise(Tapped, TappedWithItem, tappedMessage);
        }
        Raise(PointerLifted, PointerLiftedWithItem, pointerLiftedMessage);
        if (parentItem != null)
            parentItem.EndPress();
    }

    public void CancelPress()
    {
        if (!pressHeld)
            return;
        pressHeld = false;
        Raise(PressEnded, PressEndedWithItem, pressEndedMessage);
    }

    public bool IsAncestorOf(Kit2dUIItem item)
    {
        for (Kit2dUIItem link = item != null ? item.parentItem : null; link != null; link = link.parentItem)
        {
            if (link == this)
                return true;
        }
        return false;
    }

    // A held press moving onto anything but this item's descendants is cancelled.
    public void NotifyPointerOver(Kit2dUIItem over)
    {
        if (over == this)
            return;
        if (pressHeld)
        {
            if (IsAncestorOf(over))
                return;
            CancelPress();
        }
        if (parentItem != null)
            parentItem.NotifyPointerOver(over);
    }

    // True when the previous hover item lies on this item's hover chain.
    public bool PointerEnter(Kit2dUIItem previous)
    {
        if (!pointerInside)
        {
            Raise(PointerEntered, PointerEnteredWithItem, null);
            pointerInside = true;
        }
        bool result = previous == this;
        if (parentItem != null && parentItem.reactsToHover)
            result = parentItem.PointerEnter(previous) || result;
        return result;
    }

    public void PointerLeave(Kit2dUIItem next)
    {
        if (pointerInside)
        {
            Raise(PointerLeft, PointerLeftWithItem, null);
            pointerInside = false;
        }
        if (parentItem == null || !parentItem.reactsToHover)
            return;
        if (next == null)
            parentItem.PointerLeave(null);
        else if (!parentItem.IsAncestorOf(next) && parentItem != next)
            parentItem.PointerLeave(next);
    }

    // The four press events of a tap, without any change of state or forwarding.
    public void FireTapSequence()
    {
        Raise(PressStarted, PressStartedWithItem, pressStartedMessage);
        Raise(PressEnded, PressEndedWithItem, pressEndedMessage);
        Raise(Tapped, TappedWithItem, tappedMessage);
        Raise(PointerLifted, PointerLiftedWithItem, pointerLiftedMessage);
    }
}
