namespace TamsoEngine
{
    // The playback of one clip in an Animation component: time, speed, weight, wrap mode, layer
    // and blend mode. The component owns the state; asking it twice for one state gives the same
    // object, which goes dead when the component deletes the state.
    public sealed partial class AnimationState : TrackedReference
    {
        public void AddMixingTransform(Transform mix)
        {
            AddMixingTransform(mix, true);
        }
    }
}
