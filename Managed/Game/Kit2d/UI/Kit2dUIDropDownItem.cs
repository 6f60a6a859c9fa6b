using System;
using TamsoEngine;

// One row of a drop-down choice box: a label showing its choice and the hover button that
// highlights it; a tap on its item selects it.
public class Kit2dUIDropDownItem : Kit2dUIWidget
{
    public Kit2dTextLabel rowLabel;
    public Kit2dUIUpDownHoverButton rowHoverButton;
    public event Action<Kit2dUIDropDownItem> Selected;
    public float rowHeight;
    public int rowIndex;

    public int RowIndex
    {
        get { return rowIndex; }
        set { rowIndex = value; }
    }

    public string RowText
    {
        get { return rowLabel.Content; }
        set
        {
            rowLabel.Content = value;
            rowLabel.Commit();
        }
    }

    void OnEnable()
    {
        if (boundItem != null)
            boundItem.Tapped += RaiseSelected;
    }

    void OnDisable()
    {
        if (boundItem != null)
            boundItem.Tapped -= RaiseSelected;
    }

    void RaiseSelected()
    {
        if (Selected != null)
            Selected(this);
    }
}
