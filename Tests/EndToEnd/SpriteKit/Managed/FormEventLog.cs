using TamsoEngine;

// Prints a radio group's selections as "group selection <index>" and a text field's text as
// "field text <text>" whenever the field loses its focus.
public class FormEventLog : MonoBehaviour
{
    public Kit2dUIToggleButtonGroup group;
    public Kit2dUITextInput field;
    bool focused;

    void Start()
    {
        group.SelectionChanged += g => Debug.LogMessage("group selection " + g.ChosenIndex);
    }

    void Update()
    {
        if (focused && !field.HasFocus)
            Debug.LogMessage("field text " + field.FieldText);
        focused = field.HasFocus;
    }
}
