namespace TamsoEngine
{
    // Joins two places of the navigation mesh through a connection agents can traverse.
    public sealed partial class OffMeshLink : Behaviour
    {
    }
}
