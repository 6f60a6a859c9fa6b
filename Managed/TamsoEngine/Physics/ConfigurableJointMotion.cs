namespace TamsoEngine
{
    // How a degree of freedom of a configurable joint moves.
    public enum ConfigurableJointMotion
    {
        Locked = 0,
        // Free within its limit.
        Limited = 1,
        Free = 2
    }
}
