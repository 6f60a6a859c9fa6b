// How an atlas made at run time decides the world size of one texel.
public enum Kit2dAtlasScaleKind
{
    // From the view half height and the screen height of its settings.
    ByScreen = 0,
    // One world unit per pixel, for the kit's pixel camera.
    ForPixelCamera = 1
}
