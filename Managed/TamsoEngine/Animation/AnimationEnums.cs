namespace TamsoEngine
{
    // How a curve continues beyond its keys, and how a clip or a state maps time past its end.
    public enum WrapMode
    {
        Once = 1,
        Loop = 2,
        PingPong = 4,
        Default = 0,
        ClampForever = 8,
        Clamp = 1
    }

    // Which states a play fades out: those of the played state's layer, or all of them.
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4
    }

    // When a queued play starts: once the states it displaces have finished, or at once.
    public enum QueueMode
    {
        CompleteOthers = 0,
        PlayNow = 2
    }

    // How a state's values join those of the states below it.
    public enum AnimationBlendMode
    {
        Blend = 0,
        Additive = 1
    }

    // Whether an Animation component animates while none of its renderers is visible.
    public enum AnimationCullingType
    {
        AlwaysAnimate = 0,
        BasedOnRenderers = 1,
        BasedOnClipBounds = 2,
        BasedOnUserBounds = 3
    }
}
