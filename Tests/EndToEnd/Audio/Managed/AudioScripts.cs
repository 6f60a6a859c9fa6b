using TamsoEngine;

// The bundle's script assembly; the audio test needs no script of its own.
public class AudioBundleMarker : MonoBehaviour
{
}
