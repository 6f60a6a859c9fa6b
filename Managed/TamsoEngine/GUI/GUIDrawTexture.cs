namespace TamsoEngine
{
    // How a texture fills a rectangle of another shape.
    public enum ScaleMode
    {
        StretchToFill = 0,
        ScaleAndCrop = 1,
        ScaleToFit = 2
    }

    // Textures drawn into GUI rectangles on repaint, tinted by GUI.color.
    public partial class GUI
    {
        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill, true, 0);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true, 0);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0);
        }

        // An image aspect of 0 takes the texture's own.
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (!image)
            {
                Debug.LogWarningMessage("null texture passed to GUI.DrawTexture");
                return;
            }
            if (imageAspect == 0)
                imageAspect = (float)image.width / image.height;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.texture = image;
            arguments.color = Color32.FromColor(color);
            arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
            Rect screen;
            Rect source;
            if (!CalculateScaledTextureRects(position, scaleMode, imageAspect, out screen, out source))
                return;
            arguments.screenRect = screen;
            arguments.sourceRect = source;
            Graphics.DrawTexture(ref arguments);
        }

        // The screen and source rectangles of a scale mode; false for a mode there is none of.
        internal static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect,
                                                         out Rect outScreenRect, out Rect outSourceRect)
        {
            float destinationAspect = position.width / position.height;
            outScreenRect = position;
            outSourceRect = new Rect(0, 0, 1, 1);
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    return true;
                case ScaleMode.ScaleAndCrop:
                    if (imageAspect < destinationAspect)
                    {
                        float s = imageAspect / destinationAspect;
                        outSourceRect = new Rect(0, (1 - s) * 0.5f, 1, s);
                    }
                    else
                    {
                        float s = destinationAspect / imageAspect;
                        outSourceRect = new Rect((1 - s) * 0.5f, 0, s, 1);
                    }
                    return true;
                case ScaleMode.ScaleToFit:
                    if (imageAspect < destinationAspect)
                    {
                        float s = imageAspect / destinationAspect;
                        outScreenRect = new Rect(position.x + position.width * (1 - s) * 0.5f, position.y,
                                                 s * position.width, position.height);
                    }
                    else
                    {
                        float s = destinationAspect / imageAspect;
                        outScreenRect = new Rect(position.x, position.y + position.height * (1 - s) * 0.5f,
                                                 position.width, s * position.height);
                    }
                    return true;
                default:
                    return false;
            }
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureWithTexCoords(position, image, texCoords, true);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.screenRect = position;
            arguments.texture = image;
            arguments.sourceRect = texCoords;
            arguments.color = Color32.FromColor(color);
            arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(ref arguments);
        }
    }
}
