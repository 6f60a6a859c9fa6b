namespace TamsoEngine
{
    // Word-wrapped content: its height follows the width the horizontal placement gave it,
    // unless options fixed the height.
    internal sealed class WrappedTextEntry : LayoutEntry
    {
        readonly GUIContent content;
        readonly float presetMinHeight;
        readonly float presetMaxHeight;

        public WrappedTextEntry(GUIStyle style, GUIContent content, LayoutOption[] options)
            : base(0, 0, 0, 0, style)
        {
            this.content = new GUIContent(content);
            ApplyOptions(options);
            presetMinHeight = minHeight;
            presetMaxHeight = maxHeight;
        }

        public override void CalcWidth()
        {
            if (minWidth != 0 && maxWidth != 0)
                return;
            float min;
            float max;
            style.CalcMinMaxWidth(content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }

        public override void CalcHeight()
        {
            if (presetMinHeight != 0 && presetMaxHeight != 0)
                return;
            float height = style.CalcHeight(content, rect.width);
            minHeight = presetMinHeight != 0 ? presetMinHeight : height;
            maxHeight = presetMaxHeight != 0 ? presetMaxHeight : height;
        }
    }

    // Its height is its width divided by the aspect.
    internal sealed class AspectEntry : LayoutEntry
    {
        readonly float aspect;

        public AspectEntry(float aspect, LayoutOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            this.aspect = aspect;
            ApplyOptions(options);
        }

        public override void CalcHeight()
        {
            minHeight = maxHeight = rect.width / aspect;
        }
    }

    // The equal cells of a selection grid, sized by the widest and tallest content unless the
    // style or the options fix them.
    internal sealed class GridEntry : LayoutEntry
    {
        readonly int count;
        readonly int columns;
        float minCellWidth;
        float maxCellWidth;
        float minCellHeight;
        float maxCellHeight;

        int rows
        {
            get { return count / columns + (count % columns != 0 ? 1 : 0); }
        }

        GridEntry(GUIContent[] contents, int columns, GUIStyle style, LayoutOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            minCellWidth = maxCellWidth = minCellHeight = maxCellHeight = -1;
            count = contents.Length;
            this.columns = columns;
            ApplyStyleSettings(style);
            ApplyOptions(options);
            if (columns == 0 || count == 0)
                return;
            float horizontalGap = Mathf.MaxInt(style.margin.left, style.margin.right) * (columns - 1);
            float verticalGap = Mathf.MaxInt(style.margin.top, style.margin.bottom) * (rows - 1);
            if (style.fixedWidth != 0)
                minCellWidth = maxCellWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                minCellHeight = maxCellHeight = style.fixedHeight;
            if (minCellWidth == -1)
            {
                if (minWidth != 0)
                    minCellWidth = (minWidth - horizontalGap) / columns;
                if (maxWidth != 0)
                    maxCellWidth = (maxWidth - horizontalGap) / columns;
            }
            if (minCellHeight == -1)
            {
                if (minHeight != 0)
                    minCellHeight = (minHeight - verticalGap) / rows;
                if (maxHeight != 0)
                    maxCellHeight = (maxHeight - verticalGap) / rows;
            }
            if (minCellWidth == -1 || maxCellWidth == -1 || minCellHeight == -1 || maxCellHeight == -1)
            {
                float widest = 0;
                float tallest = 0;
                foreach (GUIContent content in contents)
                {
                    Vector2 size = style.CalcSize(content);
                    widest = Mathf.Max(widest, size.x);
                    tallest = Mathf.Max(tallest, size.y);
                }
                if (minCellWidth == -1)
                    minCellWidth = maxCellWidth != -1 ? Mathf.Min(widest, maxCellWidth) : widest;
                if (maxCellWidth == -1)
                    maxCellWidth = minCellWidth != -1 ? Mathf.Max(widest, minCellWidth) : widest;
                if (minCellHeight == -1)
                    minCellHeight = maxCellHeight != -1 ? Mathf.Min(tallest, maxCellHeight) : tallest;
                if (maxCellHeight == -1)
                    maxCellHeight = minCellHeight != -1 ? Mathf.Max(tallest, minCellHeight) : tallest;
            }
            minWidth = minCellWidth * columns + horizontalGap;
            maxWidth = maxCellWidth * columns + horizontalGap;
            minHeight = minCellHeight * rows + verticalGap;
            maxHeight = maxCellHeight * rows + verticalGap;
        }

        public static Rect GetRect(GUIContent[] contents, int columns, GUIStyle style, LayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    GUILayoutUtility.s_Current.root.Add(new GridEntry(contents, columns, style, options));
                    return s_UnitRect;
                case EventType.Used:
                    return s_UnitRect;
                default:
                    return GUILayoutUtility.s_Current.root.NextEntry().rect;
            }
        }
    }
}
