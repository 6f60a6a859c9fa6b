namespace TamsoEngine
{
    // Whether a fast body sweeps its colliders between steps.
    public enum CollisionDetectionMode
    {
        Discrete = 0,
        // Sweeps against static colliders.
        Continuous = 1,
        // Sweeps against other bodies too.
        ContinuousDynamic = 2
    }
}
