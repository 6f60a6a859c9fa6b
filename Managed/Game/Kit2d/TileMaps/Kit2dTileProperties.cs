using System;

// What tools and games know about the tiles of one id.
[Serializable]
public class Kit2dTileProperties
{
    public string name = "";
    // Kept for tools; nothing reads them at run time.
    public int toolGroup;
    public string toolNote = "";
}
