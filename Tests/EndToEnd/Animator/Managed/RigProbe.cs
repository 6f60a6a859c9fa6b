using TamsoEngine;

// Logs after each frame where the rig's animated cube stands and whether its marker is on.
public class RigProbe : MonoBehaviour
{
    Transform cube;
    GameObject marker;

    void Start()
    {
        cube = transform.Find("Cube");
        marker = transform.Find("Marker").gameObject;
    }

    void LateUpdate()
    {
        print("Cube at " + cube.localPosition.x.ToString("F3") + " marker " + (marker.activeSelf ? "on" : "off"));
    }
}
