using System;

// How one layer of a tile map is named, stacked, tinted and collided. The id matches the layer
// with its settings when the list is reordered.
[Serializable]
public class Kit2dTileLayerSettings
{
    public string name;
    public int id;
    public bool tinted = true;
    public bool collides = true;
    // In z, from the layer before this one; the first layer's is not used.
    public float depthStep = 0.1f;
    public int engineLayer;
    // Outside editing: no render meshes and no prefab instances; colliders are still built.
    public bool hiddenInPlay;
}
