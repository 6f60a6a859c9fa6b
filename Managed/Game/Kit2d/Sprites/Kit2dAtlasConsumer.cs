// A component that draws from an atlas, so that a tool can find and rebuild every user of one.
public interface Kit2dAtlasConsumer
{
    bool IsUsingAtlas(Kit2dSpriteAtlas atlas);
    void Rebuild();
}
