namespace TamsoEngine
{
    // The engine's GUI clip stack: each entry is the origin and clip area of what follows it.
    public sealed partial class GUIClip
    {
        // A point of the innermost clip's space on screen.
        public static Vector2 Unclip(Vector2 pos)
        {
            return Unclip_Vector2(pos);
        }

        // A rectangle moved by the top entry's position and scroll; the matrix does not apply.
        public static Rect Unclip(Rect rect)
        {
            return Unclip_Rect(rect);
        }

        // A screen point in the innermost clip's space.
        public static Vector2 Clip(Vector2 absolutePos)
        {
            return Clip_Vector2(absolutePos);
        }

        // A screen rectangle moved back by the top entry's position and all the scrolls around it.
        public static Rect Clip(Rect absoluteRect)
        {
            return Internal_Clip_Rect(absoluteRect);
        }

        public static Vector2 GetAbsoluteMousePosition()
        {
            Vector2 output;
            Internal_GetAbsoluteMousePosition(out output);
            return output;
        }
    }
}
