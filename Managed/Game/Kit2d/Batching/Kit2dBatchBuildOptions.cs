using System;

// What a static sprite batch builds besides its mesh, and how.
[Flags]
public enum Kit2dBatchBuildOptions
{
    None = 0,
    // One mesh collider of the records' own colliders.
    GeneratePhysics = 1,
    // Every drawn vertex at z 0; the colliders keep their depth.
    FlattenDepth = 2
}
