namespace TamsoEngine
{
    // How a body's Transform moves between fixed steps.
    public enum RigidbodyInterpolation
    {
        None = 0,
        // Between the pose before the last step and the current one.
        Interpolate = 1,
        // From the current pose along the current velocities.
        Extrapolate = 2
    }
}
