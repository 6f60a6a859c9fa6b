namespace TamsoEngine
{
    // A ray-cast vehicle wheel with suspension and tyre friction on its Rigidbody. Motor torque,
    // brake torque and steering live in the physics wheel only.
    public partial class WheelCollider : Collider
    {
    }
}
