using TamsoEngine;

// Ends the application while the Escape key is held.
public class QuitOnEscape : MonoBehaviour
{
    void Update()
    {
        if (Input.GetKey(KeyCode.Escape))
            Application.Quit();
    }
}
