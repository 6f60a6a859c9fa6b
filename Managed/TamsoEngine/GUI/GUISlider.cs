using System;

namespace TamsoEngine
{
    // Sliders, and scrollbars: sliders whose thumb has a size, with an arrow button at each end
    // that steps the value at the press, again after 250 ms and then every 30 ms while held.
    public partial class GUI
    {
        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider,
                                             GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(sliderHash, FocusType.Native, position);
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, id);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider,
                                           GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(sliderHash, FocusType.Native, position);
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false, id);
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horiz, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Process();
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            return HorizontalScrollbar(position, value, size, leftValue, rightValue, skin.horizontalScrollbar);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                                GUIStyle style)
        {
            return DoScrollbar(position, value, size, leftValue, rightValue, style, skin.GetStyle(style.name + "thumb"),
                               skin.GetStyle(style.name + "leftbutton"), skin.GetStyle(style.name + "rightbutton"), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            return VerticalScrollbar(position, value, size, topValue, bottomValue, skin.verticalScrollbar);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                              GUIStyle style)
        {
            return DoScrollbar(position, value, size, topValue, bottomValue, style, skin.GetStyle(style.name + "thumb"),
                               skin.GetStyle(style.name + "upbutton"), skin.GetStyle(style.name + "downbutton"), false);
        }

        internal static float DoScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                          GUIStyle style, GUIStyle thumbStyle, GUIStyle leftButton, GUIStyle rightButton,
                                          bool horiz)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(sliderHash, FocusType.Passive, position);
            Rect trough;
            Rect minButton;
            Rect maxButton;
            if (horiz)
            {
                trough = new Rect(position.x + leftButton.fixedWidth, position.y,
                                  position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
                minButton = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                maxButton = new Rect(position.x + position.width - rightButton.fixedWidth, position.y,
                                     rightButton.fixedWidth, position.height);
            }
            else
            {
                trough = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                  position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                minButton = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                maxButton = new Rect(position.x, position.y + position.height - rightButton.fixedHeight, position.width,
                                     rightButton.fixedHeight);
            }
            value = Slider(trough, value, size, leftValue, rightValue, style, thumbStyle, horiz, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1 : -1;
            if (ScrollbarStepButton(id, minButton, leftButton))
                value -= scrollStepSize * direction;
            if (ScrollbarStepButton(id, maxButton, rightButton))
                value += scrollStepSize * direction;
            if (wasMouseUp && Event.current.type == EventType.Used)
                scrollControlID = 0;
            if (leftValue < rightValue)
                value = Mathf.Clamp(value, leftValue, rightValue - size);
            else
                value = Mathf.Clamp(value, rightValue, leftValue - size);
            return value;
        }

        // Whether the held arrow steps now: at the press, then not before 250 ms, then at most
        // once every 30 ms.
        internal static bool ScrollbarStepButton(int scrollerID, Rect rect, GUIStyle style)
        {
            if (!DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
                return false;
            bool firstClick = scrollControlID != scrollerID;
            scrollControlID = scrollerID;
            bool step = false;
            DateTime now = GuiClock.Now;
            if (firstClick)
            {
                step = true;
                nextScrollStepTime = now.AddMilliseconds(250);
            }
            else if (now >= nextScrollStepTime)
            {
                step = true;
                nextScrollStepTime = now.AddMilliseconds(30);
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return step;
        }
    }
}
