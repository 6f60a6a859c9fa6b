using System;
using TamsoEngine;

// Plays flipbook clips on the sprite of its object: a clip clock in frames advanced by the
// engine's frame delta time, mapped to a frame by the clip's playback mode; the sprite switches
// entry only when the shown frame changes, every frame passed raises its event, and a play-once
// clip reports its end. Advances only while running and neither suspended nor all suspended.
public class Kit2dSpriteAnimator : MonoBehaviour
{
    const int RunningBit = 1;
    const int SuspendedBit = 2;
    const string MissingClipPrefix = "No clip named \"";
    const string MissingClipSuffix = "\" in the animation library";

    public Kit2dAnimationLibrary clipLibrary;
    Kit2dSpriteAnimationClip activeClip;
    // Told when a play-once clip ends, and by PlayClip of nothing.
    public Action<Kit2dSpriteAnimator, Kit2dSpriteAnimationClip> clipFinished;
    // Told for each passed frame that raises an event, with the frame's index.
    public Action<Kit2dSpriteAnimator, Kit2dSpriteAnimationClip, int> frameEventRaised;
    Kit2dSpriteBase targetSprite;
    public int startClipIndex;
    public bool autoStart;
    float clipClock;
    float activeFrameRate = -1.0f;
    int shownFrame = -1;
    int stateBits;

    static int globalStateBits;

    public static bool AllSuspended
    {
        get { return (globalStateBits & SuspendedBit) != 0; }
        set { globalStateBits = value ? SuspendedBit : 0; }
    }

    public bool Suspended
    {
        get { return (stateBits & SuspendedBit) != 0; }
        set { stateBits = value ? stateBits | SuspendedBit : stateBits & ~SuspendedBit; }
    }

    public bool Running
    {
        get { return (stateBits & RunningBit) != 0; }
    }

    public Kit2dAnimationLibrary ClipLibrary
    {
        get { return clipLibrary; }
        set { clipLibrary = value; }
    }

    public int StartClipIndex
    {
        get { return startClipIndex; }
        set { startClipIndex = value; }
    }

    public Kit2dSpriteAnimationClip StartClip
    {
        get { return ClipByIndex(startClipIndex); }
    }

    public Kit2dSpriteAnimationClip ActiveClip
    {
        get { return activeClip; }
    }

    // Zero, negative or NaN: the clip's own rate. Nothing without an active clip.
    public float ActiveFrameRate
    {
        get { return activeFrameRate; }
        set
        {
            if (activeClip != null)
                activeFrameRate = value > 0 ? value : activeClip.frameRate;
        }
    }

    public float ClipSeconds
    {
        get { return clipClock / (activeFrameRate > 0 ? activeFrameRate : activeClip.frameRate); }
    }

    // The frame the clock stands on; -1 without a playable clip.
    public int FrameIndexNow
    {
        get { return activeClip != null ? FrameIndexOf(activeClip, (int)clipClock) : -1; }
    }

    public float ClipClock
    {
        get { return clipClock; }
    }

    public int ShownFrame
    {
        get { return shownFrame; }
    }

    public float ZeroRate
    {
        get { return 0.0f; }
    }

    public virtual Kit2dSpriteBase TargetSprite
    {
        get
        {
            if (targetSprite == null)
            {
                targetSprite = GetComponent<Kit2dSpriteBase>();
                if (targetSprite == null)
                    Debug.LogErrorMessage("The sprite animator of " + name + " finds no sprite on its object", this);
            }
            return targetSprite;
        }
    }

    public Kit2dSpriteAnimationClip LookupClip(string clipName)
    {
        if (clipLibrary == null)
        {
            Debug.LogErrorMessage("The sprite animator of " + name + " has no animation library", this);
            return null;
        }
        Kit2dSpriteAnimationClip found = clipLibrary.FindClip(clipName);
        if (found == null)
            Debug.LogErrorMessage(MissingClipPrefix + clipName + MissingClipSuffix, this);
        return found;
    }

    public Kit2dSpriteAnimationClip PeekClip(string clipName)
    {
        return clipLibrary != null ? clipLibrary.FindClip(clipName) : null;
    }

    public Kit2dSpriteAnimationClip ClipByIndex(int index)
    {
        return clipLibrary != null ? clipLibrary.ClipAt(index) : null;
    }

    public int ClipIndexOf(string clipName)
    {
        return clipLibrary != null ? clipLibrary.IndexOfName(clipName) : -1;
    }

    public void PlayClip()
    {
        PlayClip(StartClip);
    }

    public void PlayClip(string clipName)
    {
        PlayClip(LookupClip(clipName));
    }

    public void PlayClip(Kit2dSpriteAnimationClip clip)
    {
        PlayClip(clip, 0, 0);
    }

    public void PlayClip(Kit2dSpriteAnimationClip clip, float startSeconds)
    {
        PlayClip(clip, startSeconds, 0);
    }

    public void PlayClip(Kit2dSpriteAnimationClip clip, float startSeconds, float rateOverride)
    {
        if (clip == null)
        {
            Debug.LogErrorMessage("The sprite animator of " + name + " was asked to play no clip", this);
            FinishClip();
            stateBits &= ~RunningBit;
            return;
        }
        float rate = rateOverride > 0 ? rateOverride : clip.frameRate;
        if (startSeconds == 0 && IsRunning(clip))
        {
            activeFrameRate = rate;
            return;
        }
        stateBits |= RunningBit;
        activeClip = clip;
        activeFrameRate = rate;
        if (!CheckPlayable(clip))
            return;
        int n = clip.FrameCount;
        switch (clip.playback)
        {
            case Kit2dClipPlayback.StillFrame:
                ShowFrameAt(clip, 0);
                stateBits &= ~RunningBit;
                return;
            case Kit2dClipPlayback.RandomStill:
            case Kit2dClipPlayback.RandomRepeat:
                ShowFrameAt(clip, TamsoEngine.Random.Range(0, n));
                if (clip.playback == Kit2dClipPlayback.RandomStill)
                {
                    shownFrame = -1;
                    stateBits &= ~RunningBit;
                }
                return;
        }
        float position = startSeconds * activeFrameRate;
        if (clip.playback == Kit2dClipPlayback.PlayOnce && position >= n)
        {
            ShowFrameAt(clip, n - 1);
            stateBits &= ~RunningBit;
            return;
        }
        ShowFrameAt(clip, position);
    }

    // A clip the frame mapping can play: frames there, a tail that starts inside them, two frames
    // to go back and forth over. Otherwise one error, and the animator stops (a one-frame clip
    // still shows its frame).
    bool CheckPlayable(Kit2dSpriteAnimationClip clip)
    {
        int n = clip.FrameCount;
        string fault = null;
        if (n == 0)
            fault = "has no frames";
        else if (clip.playback == Kit2dClipPlayback.RepeatTail && (clip.repeatFrom < 0 || clip.repeatFrom >= n))
            fault = "repeats from frame " + clip.repeatFrom + " of " + n;
        else if (clip.playback == Kit2dClipPlayback.BackAndForth && n < 2)
            fault = "goes back and forth over one frame";
        if (fault == null)
            return true;
        Debug.LogErrorMessage("The clip \"" + clip.clipName + "\" " + fault + "; the sprite animator of " + name + " stops", this);
        if (n > 0)
            ShowFrameAt(clip, 0);
        stateBits &= ~RunningBit;
        return false;
    }

    public void PlayClipAtFrame(string clipName, int frame)
    {
        PlayClipAtFrame(LookupClip(clipName), frame);
    }

    // A thousandth of a frame in, so that rounding never lands on the frame before.
    public void PlayClipAtFrame(Kit2dSpriteAnimationClip clip, int frame)
    {
        if (clip == null)
        {
            Debug.LogErrorMessage("The sprite animator of " + name + " was asked to play no clip from a frame", this);
            return;
        }
        PlayClip(clip, (frame + 0.001f) / clip.frameRate);
    }

    public void PlayClipAtTime(string clipName, float seconds)
    {
        Kit2dSpriteAnimationClip clip = PeekClip(clipName);
        if (clip == null)
            Debug.LogErrorMessage(MissingClipPrefix + clipName + MissingClipSuffix, this);
        else
            PlayClip(clip, seconds);
    }

    public void Halt()
    {
        stateBits &= ~RunningBit;
    }

    public void HaltAndRewind()
    {
        if (activeClip != null && activeClip.FrameCount > 0)
            ShowFrameImage(activeClip.frameList[0].atlas, activeClip.frameList[0].spriteIndex);
        stateBits &= ~RunningBit;
    }

    public void Suspend()
    {
        stateBits |= SuspendedBit;
    }

    public void Proceed()
    {
        stateBits &= ~SuspendedBit;
    }

    public bool IsRunning(string clipName)
    {
        return Running && activeClip != null && activeClip.clipName == clipName;
    }

    public bool IsRunning(Kit2dSpriteAnimationClip clip)
    {
        return Running && activeClip != null && ReferenceEquals(activeClip, clip);
    }

    public void JumpToFrame(int frame)
    {
        JumpToFrame(frame, true);
    }

    // Shows the frame without touching the clock, the running bit or the rate; a negative frame
    // is refused with an error.
    public void JumpToFrame(int frame, bool raiseEvent)
    {
        if (activeClip == null)
            activeClip = StartClip;
        if (activeClip == null)
            return;
        int n = activeClip.FrameCount;
        if (n == 0 || frame < 0)
        {
            Debug.LogErrorMessage("The sprite animator of " + name + " cannot jump to frame " + frame + " of \""
                                  + activeClip.clipName + "\" (" + n + " frames)", this);
            return;
        }
        int f = frame % n;
        ShowFrame(f);
        if (raiseEvent)
            RaiseEvents(f - 1, f, 1);
    }

    public virtual void ShowFrameImage(Kit2dSpriteAtlas frameAtlas, int index)
    {
        Kit2dSpriteBase sprite = TargetSprite;
        if (sprite != null)
            sprite.SelectSprite(frameAtlas, index);
    }

    // Adds an animator showing frame 0 of that clip; it does not play.
    public static Kit2dSpriteAnimator AddAnimator(GameObject go, Kit2dAnimationLibrary library, int clipIndex)
    {
        Kit2dSpriteAnimator animator = go.AddComponent<Kit2dSpriteAnimator>();
        animator.clipLibrary = library;
        Kit2dSpriteAnimationFrame first = library.clipList[clipIndex].frameList[0];
        animator.ShowFrameImage(first.atlas, first.spriteIndex);
        return animator;
    }

    void OnEnable()
    {
        if (TargetSprite == null)
            enabled = false;
    }

    void Start()
    {
        if (autoStart)
            PlayClip(StartClip);
    }

    void Update()
    {
        Advance(Time.deltaTime);
    }

    public void Advance(float deltaSeconds)
    {
        if ((stateBits | globalStateBits) != RunningBit)
            return;
        int n = activeClip.FrameCount;
        if (n == 0 || !CheckPlayable(activeClip))
            return;
        clipClock += deltaSeconds * activeFrameRate;
        int previous = shownFrame;
        int t = (int)clipClock;
        switch (activeClip.playback)
        {
            case Kit2dClipPlayback.Repeat:
            case Kit2dClipPlayback.RandomRepeat:
            {
                int f = t % n;
                ShowFrame(f);
                if (f < previous)
                {
                    RaiseEvents(previous, n - 1, 1);
                    RaiseEvents(-1, f, 1);
                }
                else
                {
                    RaiseEvents(previous, f, 1);
                }
                break;
            }
            case Kit2dClipPlayback.RepeatTail:
            {
                int r = activeClip.repeatFrom;
                if (t < r)
                {
                    ShowFrame(t);
                    RaiseEvents(previous, t, 1);
                    break;
                }
                int f = r + (t - r) % (n - r);
                ShowFrame(f);
                if (previous < r)
                {
                    RaiseEvents(previous, r - 1, 1);
                    RaiseEvents(r - 1, f, 1);
                }
                else if (f < previous)
                {
                    RaiseEvents(previous, n - 1, 1);
                    RaiseEvents(r - 1, f, 1);
                }
                else
                {
                    RaiseEvents(previous, f, 1);
                }
                break;
            }
            case Kit2dClipPlayback.PlayOnce:
                if (t >= n)
                {
                    ShowFrame(n - 1);
                    stateBits &= ~RunningBit;
                    RaiseEvents(previous, n - 1, 1);
                    FinishClip();
                }
                else
                {
                    ShowFrame(t);
                    RaiseEvents(previous, t, 1);
                }
                break;
            case Kit2dClipPlayback.BackAndForth:
            {
                int u = t % (2 * n - 2);
                int step = 1;
                int f = u;
                if (u >= n)
                {
                    f = 2 * n - 2 - u;
                    step = -1;
                }
                if (f < previous)
                    step = -1;
                ShowFrame(f);
                RaiseEvents(previous, f, step);
                break;
            }
        }
    }

    // The frame mapping of the mode at clock frame t.
    int FrameIndexOf(Kit2dSpriteAnimationClip clip, int t)
    {
        int n = clip.FrameCount;
        if (n == 0)
            return -1;
        switch (clip.playback)
        {
            case Kit2dClipPlayback.Repeat:
            case Kit2dClipPlayback.RandomRepeat:
                return t % n;
            case Kit2dClipPlayback.RepeatTail:
            {
                int r = clip.repeatFrom;
                if (t < r)
                    return t;
                return r < n && r >= 0 ? r + (t - r) % (n - r) : n - 1;
            }
            case Kit2dClipPlayback.PlayOnce:
                return Math.Min(t, n - 1);
            case Kit2dClipPlayback.BackAndForth:
            {
                if (n < 2)
                    return 0;
                int u = t % (2 * n - 2);
                return u < n ? u : 2 * n - 2 - u;
            }
            default:
                Debug.LogErrorMessage("The clip \"" + clip.clipName + "\" shows a still frame; its clock names no frame", this);
                return t % n;
        }
    }

    void ShowFrame(int i)
    {
        if (shownFrame == i)
            return;
        Kit2dSpriteAnimationFrame frame = activeClip.frameList[i];
        ShowFrameImage(frame.atlas, frame.spriteIndex);
        shownFrame = i;
    }

    void ShowFrameAt(Kit2dSpriteAnimationClip clip, float position)
    {
        clipClock = position;
        int i = (int)position % clip.FrameCount;
        Kit2dSpriteAnimationFrame frame = clip.frameList[i];
        ShowFrameImage(frame.atlas, frame.spriteIndex);
        if (frame.raisesEvent && frameEventRaised != null)
            frameEventRaised(this, clip, i);
        shownFrame = i;
    }

    // The events of the frames after from up to and including to. A target on the other side of
    // the step (a step back past the turn landing above the frame before) raises nothing.
    void RaiseEvents(int from, int to, int step)
    {
        if (frameEventRaised == null || from == to || (to - from) * step < 0)
            return;
        for (int i = from + step; ; i += step)
        {
            if (i >= 0 && i < activeClip.FrameCount && activeClip.frameList[i].raisesEvent && frameEventRaised != null)
                frameEventRaised(this, activeClip, i);
            if (i == to)
                break;
        }
    }

    void FinishClip()
    {
        shownFrame = -1;
        if (clipFinished != null)
            clipFinished(this, activeClip);
    }
}
