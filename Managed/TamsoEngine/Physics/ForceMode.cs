namespace TamsoEngine
{
    // How a force or torque call changes a body: the physics kit's own codes.
    public enum ForceMode
    {
        // A mass-scaled force integrated over the coming step.
        Force = 0,
        // A mass-scaled change of momentum at once.
        Impulse = 1,
        // A change of velocity at once, whatever the mass.
        VelocityChange = 2,
        // A change of velocity integrated over the coming step, whatever the mass.
        Acceleration = 5
    }
}
