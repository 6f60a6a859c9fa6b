using TamsoEngine;

// The base of the UI kit's controls: the item whose events drive the control.
public class Kit2dUIWidget : MonoBehaviour
{
    public Kit2dUIItem boundItem;

    public static void SetObjectActive(GameObject target, bool active)
    {
        target.SetActive(active);
    }

    public static void SetObjectActiveIfPresent(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
