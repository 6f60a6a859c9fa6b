using System;

namespace TamsoEngine
{
    // What changed in a terrain asset, as its users hear it in "OnTerrainChanged".
    [Flags]
    public enum TerrainChangedFlags
    {
        HeightsChanged = 1,
        TreesChanged = 2,
        HeightsChangedDelayed = 4,
        PrototypesChanged = 8,
        DetailsChanged = 16,
        DataDestroyed = 256
    }
}
