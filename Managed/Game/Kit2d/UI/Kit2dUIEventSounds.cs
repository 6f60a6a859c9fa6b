using TamsoEngine;

// Plays a clip through the shared UI sound player when its item is pressed, when the press ends,
// when it is tapped and when the pointer is lifted; an unset clip plays nothing.
public class Kit2dUIEventSounds : Kit2dUIWidget
{
    public AudioClip pressClip;
    public AudioClip pressEndClip;
    public AudioClip tapClip;
    public AudioClip liftClip;

    void OnEnable()
    {
        if (boundItem == null)
            return;
        if (pressClip != null)
            boundItem.PressStarted += PlayPress;
        if (pressEndClip != null)
            boundItem.PressEnded += PlayPressEnd;
        if (tapClip != null)
            boundItem.Tapped += PlayTap;
        if (liftClip != null)
            boundItem.PointerLifted += PlayLift;
    }

    void OnDisable()
    {
        if (boundItem == null)
            return;
        if (pressClip != null)
            boundItem.PressStarted -= PlayPress;
        if (pressEndClip != null)
            boundItem.PressEnded -= PlayPressEnd;
        if (tapClip != null)
            boundItem.Tapped -= PlayTap;
        if (liftClip != null)
            boundItem.PointerLifted -= PlayLift;
    }

    void PlayPress()
    {
        PlayClip(pressClip);
    }

    void PlayPressEnd()
    {
        PlayClip(pressEndClip);
    }

    void PlayTap()
    {
        PlayClip(tapClip);
    }

    void PlayLift()
    {
        PlayClip(liftClip);
    }

    public void PlayClip(AudioClip clip)
    {
        Kit2dUISoundPlayer.Shared.PlayOnce(clip);
    }
}
