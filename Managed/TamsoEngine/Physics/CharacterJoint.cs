namespace TamsoEngine
{
    // A ball and socket with twist and swing limits, for ragdoll limbs.
    public partial class CharacterJoint : Joint
    {
    }
}
