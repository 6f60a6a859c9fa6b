using System;
using TamsoEngine;

// A named list of frames played at a rate in one of the playback modes. A clip without a name
// or without frames is empty.
[Serializable]
public class Kit2dSpriteAnimationClip
{
    public const string PlaceholderName = "New Clip";
    const float DefaultFrameRate = 30.0f;

    public string clipName = PlaceholderName;
    public Kit2dSpriteAnimationFrame[] frameList;
    public float frameRate = DefaultFrameRate;
    // RepeatTail: the first frame of the looped tail.
    public int repeatFrom;
    public Kit2dClipPlayback playback = Kit2dClipPlayback.Repeat;

    public Kit2dSpriteAnimationClip()
    {
    }

    public Kit2dSpriteAnimationClip(Kit2dSpriteAnimationClip source)
    {
        TakeFrom(source);
    }

    // The frames are copied, the atlases they name shared; a StillFrame clip keeps one frame.
    public void TakeFrom(Kit2dSpriteAnimationClip source)
    {
        clipName = source.clipName;
        if (source.frameList == null)
        {
            frameList = null;
        }
        else
        {
            frameList = new Kit2dSpriteAnimationFrame[source.frameList.Length];
            for (int i = 0; i < frameList.Length; i++)
            {
                if (source.frameList[i] == null)
                    continue;
                frameList[i] = new Kit2dSpriteAnimationFrame();
                frameList[i].TakeFrom(source.frameList[i]);
            }
        }
        frameRate = source.frameRate;
        repeatFrom = source.repeatFrom;
        playback = source.playback;
        if (playback == Kit2dClipPlayback.StillFrame && frameList != null && frameList.Length > 1)
        {
            frameList = new[] { frameList[0] };
            Debug.LogErrorMessage("The still-frame clip \"" + clipName + "\" holds more than one frame; only its first is kept");
        }
    }

    public void MakeEmpty()
    {
        clipName = "";
        frameList = new Kit2dSpriteAnimationFrame[0];
        frameRate = DefaultFrameRate;
        repeatFrom = 0;
        playback = Kit2dClipPlayback.Repeat;
    }

    public bool IsEmpty
    {
        get { return string.IsNullOrEmpty(clipName) || frameList == null || frameList.Length == 0; }
    }

    public int FrameCount
    {
        get { return frameList != null ? frameList.Length : 0; }
    }

    public Kit2dSpriteAnimationFrame FrameAt(int i)
    {
        return frameList[i];
    }
}
