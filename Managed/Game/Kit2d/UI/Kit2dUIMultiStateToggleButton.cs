using System;
using TamsoEngine;

// A control that cycles through its states, one object shown a state, advanced by a tap on its
// item (or by the press with advanceOnPress). An index equal to the number of states shows none.
public class Kit2dUIMultiStateToggleButton : Kit2dUIWidget
{
    public GameObject[] stateObjects = new GameObject[0];
    public event Action<Kit2dUIMultiStateToggleButton> StateChanged;
    public bool advanceOnPress;
    public int stateIndex;

    public int StateIndex
    {
        get { return stateIndex; }
        set
        {
            int count = stateObjects != null ? stateObjects.Length : 0;
            int index = value >= count ? count : Mathf.MaxInt(value, 0);
            if (index == stateIndex)
                return;
            stateIndex = index;
            Refresh();
            if (StateChanged != null)
                StateChanged(this);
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
        if (!advanceOnPress)
            AdvanceState();
    }

    void OnPressed()
    {
        if (advanceOnPress)
            AdvanceState();
    }

    void AdvanceState()
    {
        int count = stateObjects != null ? stateObjects.Length : 0;
        StateIndex = stateIndex + 1 < count ? stateIndex + 1 : 0;
    }

    // Only objects whose shown state differs are switched: under an inactive parent the others
    // are left as they are.
    void Refresh()
    {
        if (stateObjects == null)
            return;
        for (int i = 0; i < stateObjects.Length; i++)
        {
            GameObject state = stateObjects[i];
            if (state == null)
                continue;
            if (i == stateIndex)
            {
                if (!state.activeInHierarchy)
                    state.SetActive(true);
            }
            else if (state.activeInHierarchy)
            {
                state.SetActive(false);
            }
        }
    }
}
