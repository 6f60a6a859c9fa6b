namespace TamsoEngine
{
    public partial class Light
    {
        // Settings of no effect on this engine: they read 0, 0 and true, and forget what is set.
        public float shadowDepthOffset
        {
            get { return 0f; }
            set { }
        }

        public float shadowSizeScale
        {
            get { return 0f; }
            set { }
        }

        public bool attenuate
        {
            get { return true; }
            set { }
        }
    }
}
