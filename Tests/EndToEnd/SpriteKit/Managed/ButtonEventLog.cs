using TamsoEngine;

// Prints the events of a sprite button as "button <event>". After the first click it switches the
// engine's multi-touch off, so that the next presses reach the button through the mouse the
// touches emulate.
public class ButtonEventLog : MonoBehaviour
{
    public Kit2dButton button;

    void Start()
    {
        button.PressBegun += b => Debug.LogMessage("button PressBegun");
        button.PressLifted += b => Debug.LogMessage("button PressLifted");
        button.Clicked += b => Clicked();
    }

    void Clicked()
    {
        Debug.LogMessage("button Clicked");
        if (!Input.multiTouchEnabled)
            return;
        Input.multiTouchEnabled = false;
        Debug.LogMessage("button multi-touch off");
    }
}
