using TamsoEngine;

// Prints the press events of a UI item as "item <event>".
public class ItemEventLog : MonoBehaviour
{
    public Kit2dUIItem item;

    void Start()
    {
        item.PressStarted += () => Debug.LogMessage("item PressStarted");
        item.PressEnded += () => Debug.LogMessage("item PressEnded");
        item.Tapped += () => Debug.LogMessage("item Tapped");
        item.PointerLifted += () => Debug.LogMessage("item PointerLifted");
    }
}
