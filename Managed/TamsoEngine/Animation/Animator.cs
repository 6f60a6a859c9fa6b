namespace TamsoEngine
{
    // Plays an animator controller on the transform hierarchy of its game object.
    public sealed partial class Animator : Behaviour
    {
    }
}
