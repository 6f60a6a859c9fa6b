using TamsoEngine;

// Gives the run-time atlas demo a generated 64 x 64 texture of four quadrants (red, green lower;
// blue, white upper) for its texture and its sheet, keeps the scrollbar the progress bar follows
// full, and reports when the second window shows, the bar fills and the demo builds a sprite, with
// where the click shaker's mover is bound.
public class SpriteKitDemoProbe : MonoBehaviour
{
    public Kit2dDemoWindowSwitcher switcher;
    public Kit2dDemoRuntimeAtlas runtimeAtlas;
    public Kit2dDemoClickShaker shaker;
    bool secondShown;
    bool barFull;
    bool spriteBuilt;
    float shownAt;

    void Awake()
    {
        Texture2D texture = new Texture2D(64, 64);
        texture.filterMode = FilterMode.Point;
        Color[] quadrants = { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1), new Color(1, 1, 1, 1) };
        for (int y = 0; y < 64; y++)
        {
            for (int x = 0; x < 64; x++)
                texture.SetPixel(x, y, quadrants[(y / 32) * 2 + x / 32]);
        }
        texture.Apply();
        texture.name = "Quadrants";
        runtimeAtlas.sourceTexture = texture;
        runtimeAtlas.descriptionTexture = texture;
        switcher.sourceScrollbar.SetValueQuietly(1);
    }

    void Update()
    {
        if (!secondShown && switcher.currentWindow == switcher.secondWindow)
        {
            secondShown = true;
            shownAt = Time.time;
            Debug.LogMessage("demo second window shown, bar " + switcher.progressBar.FillLevel.ToString("F2") + ", shaker "
                             + (shaker.atHome ? "at home" : "away"));
        }
        if (secondShown && !barFull && switcher.progressBar.FillLevel == 1)
        {
            barFull = true;
            Debug.LogMessage("demo bar full after " + (Time.time - shownAt).ToString("F1") + " s");
        }
        if (!spriteBuilt && runtimeAtlas.spawnedSprite != null)
        {
            spriteBuilt = true;
            Debug.LogMessage("demo runtime sprite built, entries " + runtimeAtlas.spawnedAtlas.entries.Length + ", shaker "
                             + (shaker.atHome ? "at home" : "away"));
        }
    }
}
