namespace TamsoEngine
{
    // How the cursor image is drawn.
    public enum CursorMode
    {
        Auto = 0,
        ForceSoftware = 1
    }

    // The cursor image of scripts.
    public sealed partial class Cursor
    {
        public static void SetCursor(Texture2D texture, CursorMode cursorMode)
        {
            SetCursor(texture, Vector2.Zero, cursorMode);
        }
    }
}
