using System;

// What a tile map refresh does beyond rebuilding what changed.
[Flags]
public enum Kit2dTileBuildFlags
{
    None = 0,
    // For an editor view: no colliders and no prefab instances, prefab tiles drawn as sprites,
    // hidden layers drawn.
    Editing = 1,
    // Every chunk counts as changed; prefab instances are removed first.
    RebuildAll = 2
}
