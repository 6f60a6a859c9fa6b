namespace TamsoEngine
{
    // Marks a game object as a group of light probes. The running game keeps no probe positions:
    // probePositions reads as a new empty array each time, and what is written to it is dropped.
    public sealed partial class LightProbeGroup : Behaviour
    {
    }
}
