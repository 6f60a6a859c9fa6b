using TamsoEngine;

// Prints the frame events of an animated sprite as "frame event <index> <text>".
public class AnimationEventLog : MonoBehaviour
{
    public Kit2dAnimatedSprite sprite;

    void Start()
    {
        sprite.frameCallback = (s, clip, frame, index) => Debug.LogMessage("frame event " + index + " " + frame.eventText);
    }
}
