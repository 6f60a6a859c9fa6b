using System;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

// A drop-down selector: a box showing the chosen text and, opened by a press on it, a column of
// rows cloned from a template, one a choice. A tap on a row chooses it and closes the list. Rows
// are made once a needed choice and reused, never destroyed.
public class Kit2dUIChoiceBox : MonoBehaviour
{
    const string RowName = "Choice Row";

    public Kit2dUIItem openerItem;
    public Kit2dTextLabel selectionLabel;
    public Kit2dUIDropDownItem rowTemplate;
    public string[] initialChoices = new string[0];
    List<string> choices = new List<string>();
    readonly List<Kit2dUIDropDownItem> rows = new List<Kit2dUIDropDownItem>();
    public event Action SelectionChanged;
    public float listOffset;
    public int initialIndex;
    int choiceIndex;
    bool expanded;

    // Set, nothing is rebuilt until RebuildRows.
    public List<string> Choices
    {
        get { return choices; }
        set { choices = value ?? new List<string>(); }
    }

    public int ChoiceIndex
    {
        get { return choiceIndex; }
        set
        {
            choiceIndex = Mathf.MaxInt(Mathf.MinInt(value, choices.Count - 1), Mathf.MinInt(0, choices.Count - 1));
            RefreshSelection();
        }
    }

    public string SelectedText
    {
        get { return choiceIndex >= 0 && choiceIndex < choices.Count ? choices[choiceIndex] : ""; }
    }

    void Awake()
    {
        if (initialChoices != null)
            choices.AddRange(initialChoices);
        choiceIndex = initialIndex;
        RebuildRows();
    }

    void OnEnable()
    {
        if (openerItem != null)
            openerItem.PressStarted += ToggleList;
    }

    void OnDisable()
    {
        if (openerItem != null)
            openerItem.PressStarted -= ToggleList;
    }

    void OnDestroy()
    {
        foreach (Kit2dUIDropDownItem row in rows)
        {
            if (row == null)
                continue;
            row.Selected -= OnRowSelected;
            if (row.rowHoverButton != null)
                row.rowHoverButton.LitChanged -= OnRowOverChanged;
        }
    }

    void RefreshSelection()
    {
        if (choiceIndex < 0 || choiceIndex >= choices.Count)
            choiceIndex = 0;
        selectionLabel.Content = choiceIndex < choices.Count ? choices[choiceIndex] : "";
        selectionLabel.Commit();
        if (SelectionChanged != null)
            SelectionChanged();
    }

    // Surplus rows are only deactivated: they stay for a longer list.
    public void RebuildRows()
    {
        for (int i = choices.Count; i < rows.Count; i++)
            rows[i].gameObject.SetActive(false);
        while (rows.Count < choices.Count)
            rows.Add(CreateRow());
        for (int i = 0; i < choices.Count; i++)
        {
            Kit2dUIDropDownItem row = rows[i];
            Vector3 local = row.transform.localPosition;
            row.transform.localPosition = new Vector3(local.x, -listOffset - i * row.rowHeight, local.z);
            if (row.rowLabel != null)
                row.RowText = choices[i];
            row.rowIndex = i;
        }
        RefreshSelection();
    }

    Kit2dUIDropDownItem CreateRow()
    {
        GameObject clone = (GameObject)Object.CloneObject(rowTemplate.gameObject);
        clone.name = RowName;
        Transform template = rowTemplate.transform;
        clone.transform.parent = transform;
        clone.transform.localPosition = template.localPosition;
        clone.transform.localRotation = template.localRotation;
        clone.transform.localScale = template.localScale;
        Kit2dUIDropDownItem row = clone.GetComponent<Kit2dUIDropDownItem>();
        row.Selected += OnRowSelected;
        row.rowHoverButton = clone.GetComponent<Kit2dUIUpDownHoverButton>();
        if (row.rowHoverButton != null)
            row.rowHoverButton.LitChanged += OnRowOverChanged;
        return row;
    }

    void ToggleList()
    {
        if (expanded)
            CollapseList();
        else
            ExpandList();
    }

    void ExpandList()
    {
        expanded = true;
        foreach (Kit2dUIDropDownItem row in rows)
            row.gameObject.SetActive(true);
        if (choiceIndex >= 0 && choiceIndex < rows.Count && rows[choiceIndex].rowHoverButton != null)
            rows[choiceIndex].rowHoverButton.IsLit = true;
    }

    void CollapseList()
    {
        expanded = false;
        foreach (Kit2dUIDropDownItem row in rows)
            row.gameObject.SetActive(false);
    }

    void OnRowSelected(Kit2dUIDropDownItem row)
    {
        if (expanded)
            CollapseList();
        ChoiceIndex = row.rowIndex;
    }

    // One row at most is highlighted.
    void OnRowOverChanged(Kit2dUIUpDownHoverButton button)
    {
        if (!button.IsLit)
            return;
        foreach (Kit2dUIDropDownItem row in rows)
        {
            if (row.rowHoverButton != null && row.rowHoverButton != button)
                row.rowHoverButton.IsLit = false;
        }
    }
}
