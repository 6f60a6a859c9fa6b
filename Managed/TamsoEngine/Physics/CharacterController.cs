namespace TamsoEngine
{
    // An upright capsule moved by explicit displacements: it slides along walls, climbs steps up
    // to stepOffset and refuses slopes steeper than slopeLimit.
    public partial class CharacterController : Collider
    {
    }
}
