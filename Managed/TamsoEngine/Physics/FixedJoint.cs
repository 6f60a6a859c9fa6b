namespace TamsoEngine
{
    // Welds its body to the connected body, or to its place in the world.
    public class FixedJoint : Joint
    {
    }
}
