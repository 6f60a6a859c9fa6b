using TamsoEngine;

// Says when its game object goes, with the frame it went in.
public class BurstNotice : MonoBehaviour
{
    void OnDestroy()
    {
        Debug.LogMessage("Gone: " + gameObject.name + " in frame " + Time.frameCount);
    }
}
