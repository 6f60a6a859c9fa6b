using TamsoEngine;

// Logs the clip events its game object receives, and after each frame where the object stands.
public class StepProbe : MonoBehaviour
{
    int steps;

    void OnStep(string text)
    {
        steps++;
        print(name + " step " + steps + ": " + text);
    }

    void LateUpdate()
    {
        print(name + " at " + transform.position.x.ToString("F3"));
    }
}
