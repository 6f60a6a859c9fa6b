namespace TamsoEngine
{
    // Pushes the Rigidbody of its game object with the same forces and torques every fixed step.
    public partial class ConstantForce : Behaviour
    {
    }
}
