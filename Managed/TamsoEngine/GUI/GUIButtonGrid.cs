namespace TamsoEngine
{
    // Toolbars and selection grids: one control of buttons in rows, of which one is selected.
    public partial class GUI
    {
        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), skin.button); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), skin.button); }
        public static int Toolbar(Rect position, int selected, GUIContent[] content) { return Toolbar(position, selected, content, skin.button); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }

        // The first, middle and last segments may have looks of their own, named after the style.
        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle firstStyle;
            GUIStyle midStyle;
            GUIStyle lastStyle;
            FindSegmentStyles(ref style, out firstStyle, out midStyle, out lastStyle, "left", "mid", "right");
            return DoButtonGrid(position, selected, contents, contents.Length, style, firstStyle, midStyle, lastStyle);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount) { return SelectionGrid(position, selected, content, xCount, null); }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style); }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = skin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        internal static void FindSegmentStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle,
                                        out GUIStyle lastStyle, string first, string mid, string last)
        {
            GUISkin current = skin;
            if (style == null)
                style = current.button;
            string baseName = style.name;
            midStyle = current.FindStyle(baseName + mid) ?? style;
            firstStyle = current.FindStyle(baseName + first) ?? midStyle;
            lastStyle = current.FindStyle(baseName + last) ?? midStyle;
        }

        internal static int CalcGridHorizontalSpacing(int xCount, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                                  GUIStyle lastStyle)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Mathf.MaxInt(firstStyle.margin.right, lastStyle.margin.left);
            int internalSpace = Mathf.MaxInt(midStyle.margin.left, midStyle.margin.right);
            return Mathf.MaxInt(firstStyle.margin.right, midStyle.margin.left)
                   + Mathf.MaxInt(midStyle.margin.right, lastStyle.margin.left) + internalSpace * (xCount - 3);
        }

        static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                                GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (xCount <= 0)
            {
                Debug.LogWarningMessage("You are trying to create a SelectionGrid with zero or less elements to be displayed in the horizontal direction. Set xCount to a positive value.");
                return selected;
            }
            int id = GUIUtility.GetControlID(buttonGridHash, FocusType.Native, position);
            int rows = count / xCount;
            if (count % xCount != 0)
                rows++;
            float totalHorizSpacing = CalcGridHorizontalSpacing(xCount, style, firstStyle, midStyle, lastStyle);
            float totalVertSpacing = Mathf.MaxInt(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - totalHorizSpacing) / xCount;
            float elemHeight = (position.height - totalVertSpacing) / rows;
            if (style.fixedWidth != 0)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                elemHeight = style.fixedHeight;

            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        Rect[] rects = CalcButtonRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle,
                                                      midStyle, lastStyle, false);
                        if (FindGridElementUnderMouse(rects, e.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            e.Use();
                        }
                    }
                    return selected;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return selected;
                    GUIUtility.hotControl = 0;
                    e.Use();
                    Rect[] released = CalcButtonRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle,
                                                     midStyle, lastStyle, false);
                    changed = true;
                    return FindGridElementUnderMouse(released, e.mousePosition, true);
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        e.Use();
                    return selected;
                case EventType.Repaint:
                    DrawButtonGrid(position, selected, contents, count, xCount, elemWidth, elemHeight, id, style,
                                   firstStyle, midStyle, lastStyle);
                    return selected;
                default:
                    return selected;
            }
        }

        static void DrawButtonGrid(Rect position, int selected, GUIContent[] contents, int count, int xCount,
                                   float elemWidth, float elemHeight, int id, GUIStyle style, GUIStyle firstStyle,
                                   GUIStyle midStyle, GUIStyle lastStyle)
        {
            Event e = Event.current;
            GUIClip.Push(position, Vector2.Zero, Vector2.Zero, false);
            position = new Rect(0, 0, position.width, position.height);
            Rect[] rects = CalcButtonRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle,
                                          lastStyle, false);
            bool hot = GUIUtility.hotControl == id;
            int mouseOver = FindGridElementUnderMouse(rects, e.mousePosition, hot);
            if (position.Contains(e.mousePosition))
                GUIUtility.mouseUsed = true;
            bool hover = enabled || hot;
            bool hoverAllowed = hot || GUIUtility.hotControl == 0;
            GUIStyle selectedStyle = null;
            for (int i = 0; i < count; i++)
            {
                GUIStyle elementStyle = i == 0 ? firstStyle : midStyle;
                if (i == count - 1)
                    elementStyle = lastStyle;
                if (count == 1)
                    elementStyle = style;
                if (i == selected)
                {
                    selectedStyle = elementStyle;
                    continue;
                }
                elementStyle.Draw(rects[i], contents[i], i == mouseOver && hover && hoverAllowed, hot && enabled, false, false);
            }
            if (selected >= 0 && selected < count)
                selectedStyle.Draw(rects[selected], contents[selected], selected == mouseOver && hover && hoverAllowed, hot, true, false);
            if (mouseOver >= 0)
                tooltip = contents[mouseOver].tooltip;
            GUIClip.Pop();
        }

        // x is rounded half to even and the width is the difference of the rounded edges, so
        // neighbouring elements share an edge.
        internal static Rect[] CalcButtonRects(Rect position, int count, int xCount, float elemWidth, float elemHeight,
                                              GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle,
                                              bool addBorders)
        {
            int column = 0;
            float x = position.x;
            float y = position.y;
            GUIStyle marginStyle = count > 1 ? firstStyle : style;
            GUIStyle nextStyle = marginStyle;
            Rect[] rects = new Rect[count];
            for (int i = 0; i < count; i++)
            {
                Rect rect = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    rect = marginStyle.margin.Add(rect);
                rect.width = Mathf.Round(rect.x + rect.width) - Mathf.Round(rect.x);
                rect.x = Mathf.Round(rect.x);
                rects[i] = rect;
                nextStyle = i == count - 2 ? lastStyle : midStyle;
                x += elemWidth + Mathf.MaxInt(marginStyle.margin.right, nextStyle.margin.left);
                column++;
                if (column >= xCount)
                {
                    column = 0;
                    y += elemHeight + Mathf.MaxInt(style.margin.top, style.margin.bottom);
                    x = position.x;
                }
            }
            return rects;
        }

        // The first element containing the point; with findNearest the nearest one within
        // sqrt(10000000) pixels when none does.
        internal static int FindGridElementUnderMouse(Rect[] buttonRects, Vector2 mousePos, bool findNearest)
        {
            for (int i = 0; i < buttonRects.Length; i++)
            {
                if (buttonRects[i].Contains(mousePos))
                    return i;
            }
            if (!findNearest)
                return -1;
            float minDistance = 10000000;
            int nearest = -1;
            for (int i = 0; i < buttonRects.Length; i++)
            {
                Rect r = buttonRects[i];
                Vector2 clamped = new Vector2(Mathf.Clamp(mousePos.x, r.x, r.Right), Mathf.Clamp(mousePos.y, r.y, r.Bottom));
                float distance = (mousePos - clamped).SqrMagnitude;
                if (distance < minDistance)
                {
                    nearest = i;
                    minDistance = distance;
                }
            }
            return nearest;
        }
    }
}
