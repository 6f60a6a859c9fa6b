namespace TamsoEngine
{
    // The content of a laid-out scroll view: laid out at its minimum size along an axis that
    // overflows, with the bar that axis needs taken off the other, and filling the client size
    // along an axis that fits.
    internal sealed class ScrollLayoutGroup : LayoutGroup
    {
        public GUIStyle horizontalBarStyle;
        public GUIStyle verticalBarStyle;
        public float fullMinWidth;
        public float fullMaxWidth;
        public float fullMinHeight;
        public float fullMaxHeight;
        public float clientWidth;
        public float clientHeight;
        public bool allowHorizontalScroll = true;
        public bool allowVerticalScroll = true;
        public bool needsHorizontalBar;
        public bool needsVerticalBar;

        public override void CalcWidth()
        {
            float optionMinWidth = minWidth;
            float optionMaxWidth = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0;
                maxWidth = 0;
            }
            base.CalcWidth();
            fullMinWidth = minWidth;
            fullMaxWidth = maxWidth;
            if (!allowHorizontalScroll)
                return;
            if (minWidth > 32)
                minWidth = 32;
            if (optionMinWidth != 0)
                minWidth = optionMinWidth;
            if (optionMaxWidth != 0)
            {
                maxWidth = optionMaxWidth;
                stretchWidth = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float available = needsVerticalBar ? width - verticalBarStyle.fixedWidth - verticalBarStyle.margin.left : width;
            if (allowHorizontalScroll && available < fullMinWidth)
            {
                needsHorizontalBar = true;
                minWidth = fullMinWidth;
                maxWidth = fullMaxWidth;
                base.SetHorizontal(x, fullMinWidth);
                rect.width = width;
                clientWidth = fullMinWidth;
                return;
            }
            needsHorizontalBar = false;
            if (allowHorizontalScroll)
            {
                minWidth = fullMinWidth;
                maxWidth = fullMaxWidth;
            }
            base.SetHorizontal(x, available);
            rect.width = width;
            clientWidth = available;
        }

        public override void CalcHeight()
        {
            float optionMinHeight = minHeight;
            float optionMaxHeight = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0;
                maxHeight = 0;
            }
            base.CalcHeight();
            fullMinHeight = minHeight;
            fullMaxHeight = maxHeight;
            if (needsHorizontalBar)
            {
                float bar = horizontalBarStyle.fixedHeight + horizontalBarStyle.margin.top;
                minHeight += bar;
                maxHeight += bar;
            }
            if (!allowVerticalScroll)
                return;
            if (minHeight > 32)
                minHeight = 32;
            if (optionMinHeight != 0)
                minHeight = optionMinHeight;
            if (optionMaxHeight != 0)
            {
                maxHeight = optionMaxHeight;
                stretchHeight = 0;
            }
        }

        public override void SetVertical(float y, float height)
        {
            float available = height;
            if (needsHorizontalBar)
                available -= horizontalBarStyle.fixedHeight + horizontalBarStyle.margin.top;
            if (allowVerticalScroll && available < fullMinHeight)
            {
                if (!needsHorizontalBar && !needsVerticalBar)
                {
                    clientWidth = rect.width - verticalBarStyle.fixedWidth - verticalBarStyle.margin.left;
                    if (clientWidth < fullMinWidth)
                        clientWidth = fullMinWidth;
                    float width = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = width;
                }
                float savedMinHeight = minHeight;
                float savedMaxHeight = maxHeight;
                minHeight = fullMinHeight;
                maxHeight = fullMaxHeight;
                base.SetVertical(y, fullMinHeight);
                minHeight = savedMinHeight;
                maxHeight = savedMaxHeight;
                rect.height = height;
                clientHeight = fullMinHeight;
                return;
            }
            if (allowVerticalScroll)
            {
                minHeight = fullMinHeight;
                maxHeight = fullMaxHeight;
            }
            base.SetVertical(y, available);
            rect.height = height;
            clientHeight = available;
        }
    }
}
