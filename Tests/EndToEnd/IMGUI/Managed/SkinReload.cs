using System;
using TamsoEngine;

// It unloads the default skin between two frames; the next GUI pass finds the skin loaded again
// from the built-in resources, under a new instance ID, with its styles, and prints what it
// found. The controls of the later frames draw with the reloaded skin.
public class SkinReload : MonoBehaviour
{
    GUISkin seen;
    int unloadedID;
    bool checkedAgain;

    void Update()
    {
        if (seen == null || unloadedID != 0)
            return;
        unloadedID = seen.GetInstanceIdentifier();
        Resources.UnloadAsset(seen);
        Console.WriteLine("the default skin was unloaded: " + (seen == null));
    }

    void OnGUI()
    {
        if (unloadedID == 0)
        {
            seen = GUI.skin;
            return;
        }
        if (checkedAgain)
            return;
        checkedAgain = true;
        GUISkin again = GUI.skin;
        bool whole = again != null && again.GetInstanceIdentifier() != unloadedID && again.box != null && again.box.normal.background != null;
        Console.WriteLine("the default skin was loaded again: " + whole);
    }
}
