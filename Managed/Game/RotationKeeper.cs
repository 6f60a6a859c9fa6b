using TamsoEngine;

// Keeps its object unrotated in world space whatever its parents do.
public class RotationKeeper : MonoBehaviour
{
    void Update()
    {
        transform.rotation = Quaternion.Identity;
    }
}
