namespace TamsoEngine
{
    // How a joint puts drifting bodies back onto its constraint.
    public enum JointProjectionMode
    {
        None = 0,
        // Position and orientation are corrected.
        PositionAndRotation = 1,
        // Only the position is corrected.
        PositionOnly = 2
    }
}
