using TamsoEngine;

// Told by an animated sprite when its clip finishes, with the clip's index in the library (-1
// for a clip of no library).
public delegate void Kit2dAnimatedSpriteFinishedCallback(Kit2dAnimatedSprite sprite, int clipIndex);

// Told by an animated sprite when its animator raises a frame event.
public delegate void Kit2dAnimatedSpriteFrameCallback(Kit2dAnimatedSprite sprite, Kit2dSpriteAnimationClip clip,
                                                      Kit2dSpriteAnimationFrame frame, int frameIndex);

// A plain sprite that offers the sprite animator's playing interface on itself: it keeps no
// playback state, but forwards to the animator of its object, which it adds on first use with
// its own library, start clip and auto-start setting, and re-raises the animator's callbacks.
public class Kit2dAnimatedSprite : Kit2dBasicSprite
{
    Kit2dSpriteAnimator animatorCache;
    public Kit2dAnimationLibrary animLibrary;
    public Kit2dAnimatedSpriteFinishedCallback finishedCallback;
    public Kit2dAnimatedSpriteFrameCallback frameCallback;
    public int startClip;
    public bool autoPlay;
    public bool wantsBoxCollider;
    bool listening;

    public Kit2dSpriteAnimator SpriteAnimator
    {
        get
        {
            EnsureAnimator();
            return animatorCache;
        }
    }

    // An animator already on the object keeps its own settings. While the sprite is enabled the
    // animator's callbacks point to it.
    void EnsureAnimator()
    {
        if (animatorCache != null)
            return;
        animatorCache = GetComponent<Kit2dSpriteAnimator>();
        if (animatorCache == null)
        {
            animatorCache = gameObject.AddComponent<Kit2dSpriteAnimator>();
            animatorCache.clipLibrary = animLibrary;
            animatorCache.startClipIndex = startClip;
            animatorCache.autoStart = autoPlay;
        }
        if (listening)
            Hook();
    }

    void Hook()
    {
        animatorCache.clipFinished = ForwardFinished;
        animatorCache.frameEventRaised = ForwardFrameEvent;
    }

    // An animator already on the object is hooked at once; one this sprite adds, when it adds it.
    void OnEnable()
    {
        listening = true;
        if (animatorCache == null)
            animatorCache = GetComponent<Kit2dSpriteAnimator>();
        if (animatorCache != null)
            Hook();
    }

    void OnDisable()
    {
        listening = false;
        if (animatorCache == null)
            return;
        animatorCache.clipFinished = null;
        animatorCache.frameEventRaised = null;
    }

    // Prepares the animator before its own start, so that the auto-start reaches it in time.
    void Start()
    {
        EnsureAnimator();
    }

    void ForwardFinished(Kit2dSpriteAnimator animator, Kit2dSpriteAnimationClip clip)
    {
        if (finishedCallback == null)
            return;
        Kit2dAnimationLibrary library = animator.clipLibrary;
        int index = library != null && library.clipList != null ? library.IndexOfClip(clip) : -1;
        finishedCallback(this, index);
    }

    void ForwardFrameEvent(Kit2dSpriteAnimator animator, Kit2dSpriteAnimationClip clip, int frameIndex)
    {
        if (frameCallback != null)
            frameCallback(this, clip, clip.frameList[frameIndex], frameIndex);
    }

    public override bool RequiresBoxCollider()
    {
        return wantsBoxCollider;
    }

    public Kit2dAnimationLibrary ClipLibrary
    {
        get { return SpriteAnimator.clipLibrary; }
        set { SpriteAnimator.clipLibrary = value; }
    }

    public int StartClipIndex
    {
        get { return SpriteAnimator.startClipIndex; }
        set { SpriteAnimator.startClipIndex = value; }
    }

    public static bool AllSuspended
    {
        get { return Kit2dSpriteAnimator.AllSuspended; }
        set { Kit2dSpriteAnimator.AllSuspended = value; }
    }

    public bool Suspended
    {
        get { return SpriteAnimator.Suspended; }
        set { SpriteAnimator.Suspended = value; }
    }

    public void PlayStartClip()
    {
        Kit2dSpriteAnimationClip clip = SpriteAnimator.StartClip;
        if (clip != null)
            SpriteAnimator.PlayClip(clip);
    }

    public void PlayStartClip(float startSeconds)
    {
        Kit2dSpriteAnimationClip clip = SpriteAnimator.StartClip;
        if (clip != null)
            SpriteAnimator.PlayClip(clip, startSeconds);
    }

    public void PlayStartClipAtFrame(int frame)
    {
        Kit2dSpriteAnimationClip clip = SpriteAnimator.StartClip;
        if (clip != null)
            SpriteAnimator.PlayClipAtFrame(clip, frame);
    }

    public void PlayClip(string clipName)
    {
        SpriteAnimator.PlayClip(clipName);
    }

    public void PlayClipAtFrame(string clipName, int frame)
    {
        SpriteAnimator.PlayClipAtFrame(clipName, frame);
    }

    public void PlayClipAtTime(string clipName, float seconds)
    {
        SpriteAnimator.PlayClipAtTime(clipName, seconds);
    }

    public void PlayClip(Kit2dSpriteAnimationClip clip, float startSeconds)
    {
        SpriteAnimator.PlayClip(clip, startSeconds);
    }

    public void PlayClip(Kit2dSpriteAnimationClip clip, float startSeconds, float rateOverride)
    {
        SpriteAnimator.PlayClip(clip, startSeconds, rateOverride);
    }

    public Kit2dSpriteAnimationClip ActiveClip
    {
        get { return SpriteAnimator.ActiveClip; }
    }

    public float ClipSeconds
    {
        get { return SpriteAnimator.ClipSeconds; }
    }

    public float ActiveFrameRate
    {
        get { return SpriteAnimator.ActiveFrameRate; }
        set { SpriteAnimator.ActiveFrameRate = value; }
    }

    public void Halt()
    {
        SpriteAnimator.Halt();
    }

    public void HaltAndRewind()
    {
        SpriteAnimator.HaltAndRewind();
    }

    public bool Running
    {
        get { return SpriteAnimator.Running; }
    }

    public bool Animating
    {
        get { return SpriteAnimator.Running; }
    }

    // Whether any clip runs: the name is not compared.
    public bool IsRunning(string clipName)
    {
        return SpriteAnimator.Running;
    }

    public bool IsRunning(Kit2dSpriteAnimationClip clip)
    {
        return SpriteAnimator.IsRunning(clip);
    }

    public int ClipIndexOf(string clipName)
    {
        return SpriteAnimator.ClipIndexOf(clipName);
    }

    public Kit2dSpriteAnimationClip PeekClip(string clipName)
    {
        return SpriteAnimator.PeekClip(clipName);
    }

    public float ZeroRate
    {
        get { return 0.0f; }
    }

    public void Suspend()
    {
        SpriteAnimator.Suspend();
    }

    public void Proceed()
    {
        SpriteAnimator.Proceed();
    }

    public void JumpToFrame(int frame)
    {
        SpriteAnimator.JumpToFrame(frame);
    }

    public void JumpToFrame(int frame, bool raiseEvent)
    {
        SpriteAnimator.JumpToFrame(frame, raiseEvent);
    }

    public void Advance(float deltaSeconds)
    {
        SpriteAnimator.Advance(deltaSeconds);
    }

    // A sprite showing frame 0 of that clip, with the library; no animator is made and nothing
    // plays. An index outside the clips fails before anything is added.
    public static Kit2dAnimatedSprite AddAnimatedSprite(GameObject go, Kit2dAnimationLibrary library, int clipIndex)
    {
        Kit2dSpriteAnimationClip clip = library.clipList[clipIndex];
        Kit2dSpriteAnimationFrame first = clip.frameList[0];
        Kit2dAnimatedSprite sprite = go.AddComponent<Kit2dAnimatedSprite>();
        sprite.SelectSprite(first.atlas, first.spriteIndex);
        sprite.animLibrary = library;
        return sprite;
    }
}
