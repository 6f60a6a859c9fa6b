namespace TamsoEngine
{
    public partial class GUI
    {
        // The state of one scroll view: where it is, what of its content shows, and a scroll
        // position waiting for its next begin call.
        internal sealed class ScrollViewState
        {
            public Rect position;
            public Rect visibleRect;
            public Rect viewRect;
            public Vector2 scrollPosition;
            public bool apply;

            public void ScrollTo(Rect position)
            {
                ScrollTowards(position, float.PositiveInfinity);
            }

            // True when scrolling was needed; moves at most maxDelta toward it.
            public bool ScrollTowards(Rect position, float maxDelta)
            {
                Vector2 needed = ScrollNeeded(position);
                if (needed.SqrMagnitude < 0.0001f)
                    return false;
                if (maxDelta == 0)
                    return true;
                if (needed.Magnitude > maxDelta)
                    needed = needed.Normalized * maxDelta;
                scrollPosition += needed;
                apply = true;
                return true;
            }

            // The offset that brings the rectangle into view; one larger than the view is aimed
            // at its middle.
            public Vector2 ScrollNeeded(Rect position)
            {
                Rect visible = visibleRect;
                visible.x += scrollPosition.x;
                visible.y += scrollPosition.y;
                float excessWidth = position.width - visibleRect.width;
                if (excessWidth > 0)
                {
                    position.width -= excessWidth;
                    position.x += excessWidth * 0.5f;
                }
                float excessHeight = position.height - visibleRect.height;
                if (excessHeight > 0)
                {
                    position.height -= excessHeight;
                    position.y += excessHeight * 0.5f;
                }
                Vector2 result = Vector2.Zero;
                if (position.Right > visible.Right)
                    result.x += position.Right - visible.Right;
                else if (position.x < visible.x)
                    result.x -= visible.x - position.x;
                if (position.Bottom > visible.Bottom)
                    result.y += position.Bottom - visible.Bottom;
                else if (position.y < visible.y)
                    result.y -= visible.y - position.y;
                result.x = Mathf.Clamp(result.x, viewRect.x - scrollPosition.x,
                                       viewRect.Right - visibleRect.width - scrollPosition.x);
                result.y = Mathf.Clamp(result.y, viewRect.y - scrollPosition.y,
                                       viewRect.Bottom - visibleRect.height - scrollPosition.y);
                return result;
            }
        }
    }
}
