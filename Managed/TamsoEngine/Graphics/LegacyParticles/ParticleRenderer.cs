namespace TamsoEngine
{
    // How a legacy particle renderer draws each particle.
    public enum ParticleRenderMode
    {
        Billboard = 0,
        StretchForward = 1,
        SortedBillboard = 2,
        Stretch = 3,
        HorizontalBillboard = 4,
        VerticalBillboard = 5
    }

    // The renderer of a legacy emitter's particles.
    public sealed partial class ParticleRenderer : Renderer
    {
        public ParticleRenderer()
        {
        }

        // Second names of two settings.
        public int uvAnimationTilesX
        {
            get { return uvAnimationXTile; }
            set { uvAnimationXTile = value; }
        }

        public float maxScreenParticleSize
        {
            get { return maxParticleSize; }
            set { maxParticleSize = value; }
        }

        // Retired settings: they read as zero and ignore what they are given.
        public float widthCurve
        {
            get { return 0.0f; }
            set { }
        }

        public float heightCurve
        {
            get { return 0.0f; }
            set { }
        }

        public float rotationCurve
        {
            get { return 0.0f; }
            set { }
        }
    }
}
