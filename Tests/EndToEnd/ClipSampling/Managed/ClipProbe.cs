using TamsoEngine;

// Samples its clip onto its own game object once, and tells where that put it.
public class ClipProbe : MonoBehaviour
{
    public AnimationClip clip;

    void Start()
    {
        gameObject.SampleAnimation(clip, 0.75f);
        print("ClipProbe x = " + transform.localPosition.x + ", scale y = " + transform.localScale.y);
    }
}
