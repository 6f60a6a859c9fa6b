namespace TamsoEngine
{
    public enum WindZoneMode
    {
        Directional = 0,
        Spherical = 1
    }

    // A wind source of the scene, for trees and particles.
    public sealed partial class WindZone : Component
    {
        public WindZone()
        {
        }
    }
}
