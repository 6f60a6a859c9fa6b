using TamsoEngine;

// Casts a ray along the view at the red arrow's centre once its collider is in the scene, and
// prints what it hits.
public class SpriteKitProbe : MonoBehaviour
{
    int frames;

    void Update()
    {
        if (++frames != 2)
            return;
        RaycastHit hit;
        bool hitSomething = Physics.Raycast(new Ray(new Vector3(100, 100, -5), Vector3.Forward), out hit, 100);
        Debug.LogMessage(hitSomething ? "ray hit " + hit.collider.name : "ray hit nothing");
    }
}
