namespace TamsoEngine
{
    // The game's clocks, kept by the engine's time manager.
    public sealed partial class Time
    {
    }
}
