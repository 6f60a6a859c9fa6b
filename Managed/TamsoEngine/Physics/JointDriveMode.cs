namespace TamsoEngine
{
    // Which terms of a joint drive act; other values reach the simulation as they are.
    public enum JointDriveMode
    {
        None = 0,
        // Towards the target position or rotation.
        Position = 1,
        // Towards the target velocity.
        Velocity = 2,
        PositionAndVelocity = 3
    }
}
