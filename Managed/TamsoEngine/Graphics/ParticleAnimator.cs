namespace TamsoEngine
{
    // The companion of a legacy emitter that ages, colours, pushes, turns and grows its particles.
    public sealed partial class ParticleAnimator : Component
    {
        public ParticleAnimator()
        {
        }

        // Exactly five keys, from a particle's birth (0) to its death (4).
        public Color[] colorAnimation
        {
            get { return colorAnimationKeys; }
            set
            {
                if (value == null)
                    throw new System.NullReferenceException();
                SetColorAnimationKeys(value);
            }
        }
    }
}
