using System;
using TamsoEngine;

// A radio group: at most one of its toggle buttons is on. At wake-up it switches every member off
// and turns on the one at chosenIndex; a member switched on turns the others off.
public class Kit2dUIToggleButtonGroup : MonoBehaviour
{
    public Kit2dUIToggleButton[] groupButtons;
    public Kit2dUIToggleButton chosenButton;
    public event Action<Kit2dUIToggleButtonGroup> SelectionChanged;
    public int chosenIndex;

    public Kit2dUIToggleButton[] GroupButtons
    {
        get { return groupButtons; }
    }

    public int ChosenIndex
    {
        get { return chosenIndex; }
        set
        {
            if (value == chosenIndex)
                return;
            chosenIndex = value;
            ApplySelectedIndex();
        }
    }

    public Kit2dUIToggleButton ChosenButton
    {
        get { return chosenButton; }
        set { OnButtonToggled(value); }
    }

    void Awake()
    {
        WakeUp();
    }

    // The wake-up step; a subclass may set its group up otherwise.
    protected virtual void WakeUp()
    {
        SetUpGroup();
    }

    public void ReplaceButtons(Kit2dUIToggleButton[] buttons)
    {
        ReleaseButtons();
        groupButtons = buttons;
        SetUpGroup();
    }

    protected void SetUpGroup()
    {
        if (groupButtons != null)
        {
            foreach (Kit2dUIToggleButton button in groupButtons)
            {
                if (button == null)
                    continue;
                button.InGroup = true;
                button.SwitchedOn = false;
                button.Toggled += OnButtonToggled;
            }
        }
        ApplySelectedIndex();
    }

    void ReleaseButtons()
    {
        if (groupButtons == null || groupButtons.Length == 0)
            return;
        foreach (Kit2dUIToggleButton button in groupButtons)
        {
            if (button == null)
                continue;
            button.InGroup = false;
            button.Toggled -= OnButtonToggled;
            button.SwitchedOn = false;
        }
    }

    void ApplySelectedIndex()
    {
        int count = groupButtons != null ? groupButtons.Length : 0;
        if (chosenIndex < 0 || chosenIndex >= count)
        {
            chosenIndex = -1;
            OnButtonToggled(null);
            return;
        }
        if (groupButtons[chosenIndex] != null)
            groupButtons[chosenIndex].SwitchedOn = true;
    }

    // A button switching off is ignored; a button switching on (or none) turns the others off.
    void OnButtonToggled(Kit2dUIToggleButton button)
    {
        if (button != null && !button.SwitchedOn)
            return;
        if (groupButtons != null)
        {
            foreach (Kit2dUIToggleButton member in groupButtons)
            {
                if (member != null && member != button)
                    member.SwitchedOn = false;
            }
        }
        if (button == chosenButton)
            return;
        chosenButton = button;
        IndexOfChosen();
        if (SelectionChanged != null)
            SelectionChanged(this);
    }

    void IndexOfChosen()
    {
        chosenIndex = -1;
        if (groupButtons == null)
            return;
        for (int i = 0; i < groupButtons.Length; i++)
        {
            if (groupButtons[i] == chosenButton)
            {
                chosenIndex = i;
                return;
            }
        }
    }
}
