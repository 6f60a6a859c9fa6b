using System.Collections;
using TamsoEngine;

// The script of the built level's game object: counts its lifecycle calls, and its Start runs as
// a coroutine that waits one frame, then waits for a second coroutine of two frames.
public class Spinner : MonoBehaviour
{
    public static int awakeCalls;
    public static int startCalls;
    public static int updateCalls;
    // The Update count when the coroutine went on after its first wait, and after the second.
    public static int resumedAtUpdate = -1;
    public static int waitedAtUpdate = -1;

    void Awake()
    {
        ++awakeCalls;
    }

    IEnumerator Start()
    {
        ++startCalls;
        yield return null;
        resumedAtUpdate = updateCalls;
        yield return StartCoroutine(TwoFrames());
        waitedAtUpdate = updateCalls;
    }

    IEnumerator TwoFrames()
    {
        yield return null;
        yield return null;
    }

    void Update()
    {
        ++updateCalls;
    }
}
