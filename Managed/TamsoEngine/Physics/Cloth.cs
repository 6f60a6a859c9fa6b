namespace TamsoEngine
{
    // The settings the interactive and the skinned cloth share, and the simulated vertices.
    public partial class Cloth : Behaviour
    {
    }
}
