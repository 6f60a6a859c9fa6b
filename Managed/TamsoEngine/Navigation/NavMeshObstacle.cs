namespace TamsoEngine
{
    // An obstacle that agents avoid, or that carves its box out of the navigation mesh.
    public sealed partial class NavMeshObstacle : Behaviour
    {
    }
}
