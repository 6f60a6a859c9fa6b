using System;
using System.Collections.Generic;

namespace TamsoEngine
{
    // A layout entry holding others, stacked vertically or in a row. The width pass runs before
    // the horizontal placement, which runs before the height pass and the vertical placement, so
    // a child's height may follow the width it was given. Margins shared by all children move out
    // of the content; between children the larger of two touching margins is the gap.
    internal class LayoutGroup : LayoutEntry
    {
        public List<LayoutEntry> entries = new List<LayoutEntry>();
        public RectOffset ownMargin = new RectOffset();
        public bool vertical = true;
        public bool localCoords;
        public float spacing;
        public bool windowBacked;
        public int windowId = -1;
        public int cursor;
        protected int stretchSumX = 100;
        protected int stretchSumY = 100;
        public bool insetMarginsX;
        public bool insetMarginsY;
        protected float contentMinWidth = 100;
        protected float contentMaxWidth = 100;
        protected float contentMinHeight = 100;
        protected float contentMaxHeight = 100;

        public LayoutGroup() : base(0, 0, 0, 0, GUIStyle.none) { }

        public override RectOffset margin
        {
            get { return ownMargin; }
        }

        public override void ApplyOptions(LayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (LayoutOption option in options)
            {
                switch (option.kind)
                {
                    case LayoutOption.Kind.FixedWidth:
                    case LayoutOption.Kind.MinWidth:
                    case LayoutOption.Kind.MaxWidth:
                        insetMarginsY = true;
                        break;
                    case LayoutOption.Kind.FixedHeight:
                    case LayoutOption.Kind.MinHeight:
                    case LayoutOption.Kind.MaxHeight:
                        insetMarginsX = true;
                        break;
                    case LayoutOption.Kind.Spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        protected override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            RectOffset styleMargin = style.margin;
            ownMargin.left = styleMargin.left;
            ownMargin.right = styleMargin.right;
            ownMargin.top = styleMargin.top;
            ownMargin.bottom = styleMargin.bottom;
        }

        public void ResetCursor()
        {
            cursor = 0;
        }

        public Rect PeekNextRect()
        {
            if (cursor < entries.Count)
                return entries[cursor].rect;
            throw new ArgumentException(OutOfStep());
        }

        public LayoutEntry NextEntry()
        {
            if (cursor < entries.Count)
                return entries[cursor++];
            throw new ArgumentException(OutOfStep());
        }

        public Rect LastRect()
        {
            if (cursor == 0)
            {
                Debug.LogErrorMessage("You cannot call GetLastRect immediately after beginning a group.");
                return s_UnitRect;
            }
            if (cursor <= entries.Count)
                return entries[cursor - 1].rect;
            Debug.LogErrorMessage("Getting control " + cursor + "'s position in a group with only " + entries.Count
                           + " controls when doing " + Event.current.type);
            return s_UnitRect;
        }

        public void Add(LayoutEntry entry)
        {
            entries.Add(entry);
        }

        string OutOfStep()
        {
            return "Getting control " + cursor + "'s position in a group with only " + entries.Count
                   + " controls when doing " + Event.current.rawType
                   + "\nAborting";
        }

        public override void CalcWidth()
        {
            if (entries.Count == 0)
            {
                maxWidth = minWidth = style.padding.horizontal;
                return;
            }
            contentMinWidth = 0;
            contentMaxWidth = 0;
            int leftMargin = 0;
            int rightMargin = 0;
            stretchSumX = 0;
            bool first = true;
            if (vertical)
            {
                foreach (LayoutEntry child in entries)
                {
                    child.CalcWidth();
                    RectOffset m = child.margin;
                    if (child.style != GUILayoutUtility.SpacerStyle)
                    {
                        if (first)
                        {
                            leftMargin = m.left;
                            rightMargin = m.right;
                            first = false;
                        }
                        else
                        {
                            leftMargin = Mathf.MinInt(m.left, leftMargin);
                            rightMargin = Mathf.MinInt(m.right, rightMargin);
                        }
                        contentMinWidth = Mathf.Max(child.minWidth + m.horizontal, contentMinWidth);
                        contentMaxWidth = Mathf.Max(child.maxWidth + m.horizontal, contentMaxWidth);
                    }
                    stretchSumX += child.stretchWidth;
                }
                contentMinWidth -= leftMargin + rightMargin;
                contentMaxWidth -= leftMargin + rightMargin;
            }
            else
            {
                int lastMargin = 0;
                foreach (LayoutEntry child in entries)
                {
                    child.CalcWidth();
                    RectOffset m = child.margin;
                    if (child.style != GUILayoutUtility.SpacerStyle)
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                        {
                            gap = lastMargin > m.left ? lastMargin : m.left;
                        }
                        contentMinWidth += child.minWidth + spacing + gap;
                        contentMaxWidth += child.maxWidth + spacing + gap;
                        lastMargin = m.right;
                        stretchSumX += child.stretchWidth;
                    }
                    else
                    {
                        contentMinWidth += child.minWidth;
                        contentMaxWidth += child.maxWidth;
                        stretchSumX += child.stretchWidth;
                    }
                }
                contentMinWidth -= spacing;
                contentMaxWidth -= spacing;
                leftMargin = entries[0].margin.left;
                rightMargin = lastMargin;
            }

            float leftPadding;
            float rightPadding;
            if (style != GUIStyle.none || insetMarginsX)
            {
                leftPadding = Mathf.MaxInt(style.padding.left, leftMargin);
                rightPadding = Mathf.MaxInt(style.padding.right, rightMargin);
            }
            else
            {
                ownMargin.left = leftMargin;
                ownMargin.right = rightMargin;
                leftPadding = rightPadding = 0;
            }

            minWidth = Mathf.Max(minWidth, contentMinWidth + leftPadding + rightPadding);
            if (maxWidth == 0)
            {
                stretchWidth += stretchSumX + (style.stretchWidth ? 1 : 0);
                maxWidth = contentMaxWidth + leftPadding + rightPadding;
            }
            else
            {
                stretchWidth = 0;
            }
            maxWidth = Mathf.Max(maxWidth, minWidth);
            if (style.fixedWidth != 0)
            {
                maxWidth = minWidth = style.fixedWidth;
                stretchWidth = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (localCoords)
                x = 0;
            RectOffset padding = style.padding;
            if (vertical)
            {
                if (style != GUIStyle.none)
                {
                    foreach (LayoutEntry child in entries)
                    {
                        float offsetLeft = Mathf.MaxInt(child.margin.left, padding.left);
                        float childX = x + offsetLeft;
                        float childWidth = width - Mathf.MaxInt(child.margin.right, padding.right) - offsetLeft;
                        PlaceHorizontally(child, childX, childWidth);
                    }
                }
                else
                {
                    float baseX = x - margin.left;
                    float baseWidth = width + margin.horizontal;
                    foreach (LayoutEntry child in entries)
                        PlaceHorizontally(child, baseX + child.margin.left, baseWidth - child.margin.horizontal);
                }
                return;
            }

            if (style != GUIStyle.none)
            {
                float padLeft = padding.left;
                float padRight = padding.right;
                if (entries.Count != 0)
                {
                    padLeft = Mathf.Max(padLeft, entries[0].margin.left);
                    padRight = Mathf.Max(padRight, entries[entries.Count - 1].margin.right);
                }
                x += padLeft;
                width -= padRight + padLeft;
            }
            float available = width - spacing * (entries.Count - 1);
            float t = 0;
            if (contentMinWidth != contentMaxWidth)
                t = Mathf.Clamp((available - contentMinWidth) / (contentMaxWidth - contentMinWidth), 0, 1);
            float extra = 0;
            if (available > contentMaxWidth && stretchSumX > 0)
                extra = (available - contentMaxWidth) / stretchSumX;
            int lastMargin = 0;
            bool first = true;
            foreach (LayoutEntry child in entries)
            {
                float childWidth = Mathf.Lerp(child.minWidth, child.maxWidth, t) + extra * child.stretchWidth;
                if (child.style != GUILayoutUtility.SpacerStyle)
                {
                    int leftMargin = child.margin.left;
                    if (first)
                    {
                        leftMargin = 0;
                        first = false;
                    }
                    x += lastMargin > leftMargin ? lastMargin : leftMargin;
                    lastMargin = child.margin.right;
                }
                child.SetHorizontal(Mathf.Round(x), Mathf.Round(childWidth));
                x += childWidth + spacing;
            }
        }

        public override void CalcHeight()
        {
            if (entries.Count == 0)
            {
                maxHeight = minHeight = style.padding.vertical;
                return;
            }
            contentMinHeight = 0;
            contentMaxHeight = 0;
            int topMargin = 0;
            int bottomMargin = 0;
            stretchSumY = 0;
            bool first = true;
            if (vertical)
            {
                int lastMargin = 0;
                foreach (LayoutEntry child in entries)
                {
                    child.CalcHeight();
                    RectOffset m = child.margin;
                    if (child.style != GUILayoutUtility.SpacerStyle)
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                        {
                            gap = Mathf.MaxInt(lastMargin, m.top);
                        }
                        contentMinHeight += child.minHeight + spacing + gap;
                        contentMaxHeight += child.maxHeight + spacing + gap;
                        lastMargin = m.bottom;
                        stretchSumY += child.stretchHeight;
                    }
                    else
                    {
                        contentMinHeight += child.minHeight;
                        contentMaxHeight += child.maxHeight;
                        stretchSumY += child.stretchHeight;
                    }
                }
                contentMinHeight -= spacing;
                contentMaxHeight -= spacing;
                topMargin = entries[0].margin.top;
                bottomMargin = lastMargin;
            }
            else
            {
                foreach (LayoutEntry child in entries)
                {
                    child.CalcHeight();
                    RectOffset m = child.margin;
                    if (child.style != GUILayoutUtility.SpacerStyle)
                    {
                        if (first)
                        {
                            topMargin = m.top;
                            bottomMargin = m.bottom;
                            first = false;
                        }
                        else
                        {
                            topMargin = Mathf.MinInt(m.top, topMargin);
                            bottomMargin = Mathf.MinInt(m.bottom, bottomMargin);
                        }
                        contentMinHeight = Mathf.Max(child.minHeight, contentMinHeight);
                        contentMaxHeight = Mathf.Max(child.maxHeight, contentMaxHeight);
                    }
                    stretchSumY += child.stretchHeight;
                }
            }

            float topPadding;
            float bottomPadding;
            if (style != GUIStyle.none || insetMarginsY)
            {
                topPadding = Mathf.MaxInt(style.padding.top, topMargin);
                bottomPadding = Mathf.MaxInt(style.padding.bottom, bottomMargin);
            }
            else
            {
                ownMargin.top = topMargin;
                ownMargin.bottom = bottomMargin;
                topPadding = bottomPadding = 0;
            }

            minHeight = Mathf.Max(minHeight, contentMinHeight + topPadding + bottomPadding);
            if (maxHeight == 0)
            {
                stretchHeight += stretchSumY + (style.stretchHeight ? 1 : 0);
                maxHeight = contentMaxHeight + topPadding + bottomPadding;
            }
            else
            {
                stretchHeight = 0;
            }
            maxHeight = Mathf.Max(maxHeight, minHeight);
            if (style.fixedHeight != 0)
            {
                maxHeight = minHeight = style.fixedHeight;
                stretchHeight = 0;
            }
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            if (localCoords)
                y = 0;
            RectOffset padding = style.padding;
            if (!vertical)
            {
                if (style != GUIStyle.none)
                {
                    foreach (LayoutEntry child in entries)
                    {
                        float offsetTop = Mathf.MaxInt(child.margin.top, padding.top);
                        float childY = y + offsetTop;
                        float childHeight = height - Mathf.MaxInt(child.margin.bottom, padding.bottom) - offsetTop;
                        PlaceVertically(child, childY, childHeight);
                    }
                }
                else
                {
                    float baseY = y - margin.top;
                    float baseHeight = height + margin.vertical;
                    foreach (LayoutEntry child in entries)
                        PlaceVertically(child, baseY + child.margin.top, baseHeight - child.margin.vertical);
                }
                return;
            }

            if (style != GUIStyle.none)
            {
                float padTop = padding.top;
                float padBottom = padding.bottom;
                if (entries.Count != 0)
                {
                    padTop = Mathf.Max(padTop, entries[0].margin.top);
                    padBottom = Mathf.Max(padBottom, entries[entries.Count - 1].margin.bottom);
                }
                y += padTop;
                height -= padBottom + padTop;
            }
            float available = height - spacing * (entries.Count - 1);
            float t = 0;
            if (contentMinHeight != contentMaxHeight)
                t = Mathf.Clamp((available - contentMinHeight) / (contentMaxHeight - contentMinHeight), 0, 1);
            float extra = 0;
            if (available > contentMaxHeight && stretchSumY > 0)
                extra = (available - contentMaxHeight) / stretchSumY;
            int lastMargin = 0;
            bool first = true;
            foreach (LayoutEntry child in entries)
            {
                float childHeight = Mathf.Lerp(child.minHeight, child.maxHeight, t) + extra * child.stretchHeight;
                if (child.style != GUILayoutUtility.SpacerStyle)
                {
                    int topMargin = child.margin.top;
                    if (first)
                    {
                        topMargin = 0;
                        first = false;
                    }
                    y += lastMargin > topMargin ? lastMargin : topMargin;
                    lastMargin = child.margin.bottom;
                }
                child.SetVertical(Mathf.Round(y), Mathf.Round(childHeight));
                y += childHeight + spacing;
            }
        }

        static void PlaceHorizontally(LayoutEntry child, float x, float width)
        {
            if (child.stretchWidth != 0)
                child.SetHorizontal(x, width);
            else
                child.SetHorizontal(x, Mathf.Clamp(width, child.minWidth, child.maxWidth));
        }

        static void PlaceVertically(LayoutEntry child, float y, float height)
        {
            if (child.stretchHeight != 0)
                child.SetVertical(y, height);
            else
                child.SetVertical(y, Mathf.Clamp(height, child.minHeight, child.maxHeight));
        }

        public override string ToString()
        {
            string text = "";
            string indent = "";
            for (int i = 0; i < s_DumpIndent; i++)
                indent += " ";
            text += base.ToString() + " Margins: " + contentMinHeight + " {\n";
            s_DumpIndent += 4;
            foreach (LayoutEntry child in entries)
                text += child + "\n";
            text += indent + "}";
            s_DumpIndent -= 4;
            return text;
        }
    }
}
