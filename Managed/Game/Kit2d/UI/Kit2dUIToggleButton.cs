using System;
using TamsoEngine;

// A control that is on or off, flipped by a tap on its item (or by the press with toggleOnPress),
// showing its on or its off object. A group's member that is on stays on until the group turns
// another one on.
public class Kit2dUIToggleButton : Kit2dUIWidget
{
    public GameObject offObject;
    public GameObject onObject;
    public event Action<Kit2dUIToggleButton> Toggled;
    public bool toggleOnPress;
    public bool switchedOn = true;
    public bool inGroup;

    public bool SwitchedOn
    {
        get { return switchedOn; }
        set
        {
            if (value == switchedOn)
                return;
            switchedOn = value;
            Refresh();
            RaiseToggled();
        }
    }

    // Only stored.
    public bool InGroup
    {
        get { return inGroup; }
        set { inGroup = value; }
    }

    void Awake()
    {
        Refresh();
    }

    void OnEnable()
    {
        if (boundItem == null)
            return;
        boundItem.Tapped += OnTapped;
        boundItem.PressStarted += OnPressed;
    }

    void OnDisable()
    {
        if (boundItem == null)
            return;
        boundItem.Tapped -= OnTapped;
        boundItem.PressStarted -= OnPressed;
    }

    void OnTapped()
    {
        if (!toggleOnPress)
            FlipState();
    }

    void OnPressed()
    {
        if (toggleOnPress)
            FlipState();
    }

    void FlipState()
    {
        if (switchedOn && inGroup)
            return;
        switchedOn = !switchedOn;
        Refresh();
        RaiseToggled();
    }

    void RaiseToggled()
    {
        if (Toggled != null)
            Toggled(this);
    }

    void Refresh()
    {
        SetObjectActiveIfPresent(offObject, !switchedOn);
        SetObjectActiveIfPresent(onObject, switchedOn);
    }
}
