namespace TamsoEngine
{
    // The companion of a legacy emitter that ages, colours, pushes, turns and grows its particles.
    public sealed partial class ParticleAnimator : Component
    {
        public ParticleAnimator()
        {
        }
    }
}
