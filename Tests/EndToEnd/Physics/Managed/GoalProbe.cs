using TamsoEngine;

// The goal trigger's script: counts what enters it and whether its collider is still on.
public class GoalProbe : MonoBehaviour
{
    public static int triggerEnters;
    public static string enteredName = "";
    public static bool colliderEnabled = true;

    void OnTriggerEnter(Collider other)
    {
        ++triggerEnters;
        enteredName = other.name;
    }

    void Update()
    {
        colliderEnabled = collider.enabled;
    }
}
