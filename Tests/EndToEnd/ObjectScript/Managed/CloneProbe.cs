using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// In Start: creates a game object, clones its own game object and destroys the clone. In the
// next frame's Update, once the clone's destruction has run: prints whether the clone compares
// equal to null, the clone's name and what the scene searches find.
public class CloneProbe : MonoBehaviour
{
    static bool cloned;
    GameObject clone;
    string cloneName;
    int updates;

    void Start()
    {
        if (cloned)
            return;
        cloned = true;
        new GameObject("Created");
        clone = (GameObject)Object.CloneObject(gameObject);
        cloneName = clone.name;
        Destroy(clone);
    }

    void Update()
    {
        if (cloneName == null || ++updates != 2)
            return;
        Console.WriteLine("clone == null: " + (clone == null));
        Console.WriteLine("clone name: " + cloneName);
        Console.WriteLine("game objects: " + Object.FindObjectsOfType(typeof(GameObject)).Length);
        Console.WriteLine("probes: " + Object.FindObjectsOfType<CloneProbe>().Length);
    }
}
