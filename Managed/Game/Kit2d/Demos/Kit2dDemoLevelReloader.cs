using TamsoEngine;

// Demo: loads the current level again.
public class Kit2dDemoLevelReloader : MonoBehaviour
{
    // Through the load that completes on the next frame.
    public void ReloadLevel()
    {
        Application.LoadLevel(Application.loadedLevel);
    }
}
