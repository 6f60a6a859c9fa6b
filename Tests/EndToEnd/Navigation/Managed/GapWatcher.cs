using TamsoEngine;

// Counts its updates and keeps the gap between the two walkers as each update sees it, after the
// frame's navigation step has moved them.
public class GapWatcher : MonoBehaviour
{
    public static int updates;
    public static float firstGap = -1f;
    public static float lastGap = -1f;

    void Update()
    {
        GameObject a = GameObject.Find("Walker A");
        GameObject b = GameObject.Find("Walker B");
        if (a == null || b == null)
            return;
        float gap = Vector3.Distance(a.transform.position, b.transform.position);
        if (updates == 0)
            firstGap = gap;
        lastGap = gap;
        ++updates;
    }
}
