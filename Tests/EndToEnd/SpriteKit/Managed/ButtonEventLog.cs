using TamsoEngine;

// Prints the events of a sprite button as "button <event>".
public class ButtonEventLog : MonoBehaviour
{
    public Kit2dButton button;

    void Start()
    {
        button.PressBegun += b => Debug.LogMessage("button PressBegun");
        button.PressLifted += b => Debug.LogMessage("button PressLifted");
        button.Clicked += b => Debug.LogMessage("button Clicked");
    }
}
