namespace TamsoEngine
{
    // A hinge about the joint's axis, with limits, a spring and a motor.
    public partial class HingeJoint : Joint
    {
    }
}
