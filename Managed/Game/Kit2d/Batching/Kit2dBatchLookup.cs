using TamsoEngine;

// What one record of a static sprite batch draws with, looked up once per build: its entry (none
// for Text and for records whose atlas or entry cannot be found), its font (Text only) and its
// material.
public struct Kit2dBatchLookup
{
    public Kit2dSpriteEntry entry;
    public Kit2dBitmapFont font;
    public Material material;
}
