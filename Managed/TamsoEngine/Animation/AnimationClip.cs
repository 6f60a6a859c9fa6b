namespace TamsoEngine
{
    // Keyframed animation: curves of animated properties, events calling script methods at clip
    // times, a frame rate and a default wrap mode. A clip made by a script is a legacy clip.
    public sealed partial class AnimationClip : Object
    {
        public AnimationClip()
        {
            Internal_CreateAnimationClip(this);
        }

        // Consecutive rotation keys of every rotation curve take the shorter way.
        public void EnsureQuaternionContinuity()
        {
            INTERNAL_CALL_EnsureQuaternionContinuity(this);
        }

        public void ClearCurves()
        {
            INTERNAL_CALL_ClearCurves(this);
        }
    }
}
