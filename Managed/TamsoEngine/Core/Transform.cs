namespace TamsoEngine
{
    // The position, rotation and scale of a game object and its place in the hierarchy.
    public partial class Transform : Component
    {
    }
}
