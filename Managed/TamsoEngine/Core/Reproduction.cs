namespace TamsoEngineInternal
{
    // Fault-reproduction help of internal development builds, which this player is not.
    public sealed partial class Reproduction
    {
    }
}
