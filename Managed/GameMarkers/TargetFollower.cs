using TamsoEngine;

// A hidden marker kept under the named object on the ground plane until its release message,
// then drawn where it stands.
public class TargetFollower : MonoBehaviour
{
    GameObject followTarget;
    bool released;

    void Start()
    {
        followTarget = GameObject.Find(GameNames.FollowTargetName);
        renderer.enabled = false;
    }

    void Update()
    {
        if (released || followTarget == null)
            return;
        Vector3 target = followTarget.transform.position;
        transform.position = new Vector3(target.x, transform.position.y, target.z);
    }

    void Release()
    {
        released = true;
        renderer.enabled = true;
    }

    // The entry method every class of the marker scripts carries; it does nothing.
    public void Main()
    {
    }
}
