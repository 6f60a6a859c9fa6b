using System;

// One frame of a flipbook clip: an atlas entry, and the event reaching it raises.
[Serializable]
public class Kit2dSpriteAnimationFrame
{
    public Kit2dSpriteAtlas atlas;
    public string eventText = "";
    // -1: a frame without image.
    public int spriteIndex;
    public bool raisesEvent;
    public int eventNumber;
    public float eventValue;

    public void TakeFrom(Kit2dSpriteAnimationFrame source)
    {
        TakeFrom(source, true);
    }

    public void TakeFrom(Kit2dSpriteAnimationFrame source, bool withEvent)
    {
        atlas = source.atlas;
        spriteIndex = source.spriteIndex;
        if (withEvent)
            TakeEventFrom(source);
    }

    public void TakeEventFrom(Kit2dSpriteAnimationFrame source)
    {
        raisesEvent = source.raisesEvent;
        eventText = source.eventText;
        eventNumber = source.eventNumber;
        eventValue = source.eventValue;
    }

    public void ResetEvent()
    {
        raisesEvent = false;
        eventNumber = 0;
        eventValue = 0;
        eventText = "";
    }
}
