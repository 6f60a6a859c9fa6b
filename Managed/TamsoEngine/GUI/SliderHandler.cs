using System;

namespace TamsoEngine
{
    // What survives between the events of one slider: where and at which value a drag started.
    internal sealed class SliderDragState
    {
        public float dragStartPosition;
        public float dragStartValue;
        public bool dragging;
    }

    // The interaction behind every slider and scrollbar: presses, drags and releases become a new
    // value, the trough and thumb are drawn on repaint, and a press in the trough of a scrollbar
    // pages toward the pointer at once, again after 250 ms and then every 30 ms until the thumb
    // reaches it.
    internal struct SliderHandler
    {
        readonly Rect position;
        readonly float currentValue;
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle slider;
        readonly GUIStyle thumb;
        readonly bool horiz;
        readonly int id;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                             GUIStyle thumb, bool horiz, int id)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horiz = horiz;
            this.id = id;
        }

        public float Process()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (CurrentEventType())
            {
                case EventType.MouseDown:
                    return OnMouseDown();
                case EventType.MouseDrag:
                    return OnMouseDrag();
                case EventType.MouseUp:
                    return OnMouseUp();
                case EventType.Repaint:
                    return OnRepaint();
                default:
                    return currentValue;
            }
        }

        float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = id;
            CurrentEvent().Use();
            if (ThumbSelectionRect().Contains(CurrentEvent().mousePosition))
            {
                StartDraggingWithValue(ClampedCurrentValue());
                return currentValue;
            }
            GUI.changed = true;
            if (SupportsPageMovements())
            {
                SliderState().dragging = false;
                GUI.nextScrollStepTime = GuiClock.Now.AddMilliseconds(250);
                GUI.scrollTroughSide = CurrentScrollTroughSide();
                return PageMovementValue();
            }
            float newValue = ValueForCurrentMousePosition();
            StartDraggingWithValue(newValue);
            return Clamp(newValue);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != id)
                return currentValue;
            SliderDragState state = SliderState();
            if (!state.dragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            float deltaPixels = MousePosition() - state.dragStartPosition;
            return Clamp(state.dragStartValue + deltaPixels / ValuePerPixel());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == id)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            slider.Draw(position, GUIContent.none, id);
            thumb.Draw(ThumbRect(), GUIContent.none, id);
            if (GUIUtility.hotControl != id || !position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            if (ThumbRect().Contains(CurrentEvent().mousePosition))
            {
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            DateTime now = GuiClock.Now;
            if (now < GUI.nextScrollStepTime)
                return currentValue;
            if (CurrentScrollTroughSide() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = now.AddMilliseconds(30);
            if (SupportsPageMovements())
            {
                SliderState().dragging = false;
                GUI.changed = true;
                return PageMovementValue();
            }
            return ClampedCurrentValue();
        }

        EventType CurrentEventType()
        {
            return CurrentEvent().GetTypeForControl(id);
        }

        int CurrentScrollTroughSide()
        {
            float mouse = horiz ? CurrentEvent().mousePosition.x : CurrentEvent().mousePosition.y;
            float thumbPosition = horiz ? ThumbRect().x : ThumbRect().y;
            return mouse > thumbPosition ? 1 : -1;
        }

        bool IsEmptySlider()
        {
            return start == end;
        }

        bool SupportsPageMovements()
        {
            return size != 0 && GUI.usePageScrollbars;
        }

        float PageMovementValue()
        {
            float value = currentValue;
            int sign = start > end ? -1 : 1;
            if (MousePosition() > PageUpMovementBound())
                value += size * sign * 0.9f;
            else
                value -= size * sign * 0.9f;
            return Clamp(value);
        }

        float PageUpMovementBound()
        {
            if (horiz)
                return ThumbRect().Right - position.x;
            return ThumbRect().Bottom - position.y;
        }

        Event CurrentEvent()
        {
            return Event.current;
        }

        float ValueForCurrentMousePosition()
        {
            if (horiz)
                return (MousePosition() - ThumbRect().width * 0.5f) / ValuePerPixel() + start - size * 0.5f;
            return (MousePosition() - ThumbRect().height * 0.5f) / ValuePerPixel() + start - size * 0.5f;
        }

        float Clamp(float value)
        {
            return Mathf.Clamp(value, MinValue(), MaxValue());
        }

        // At least 12 pixels each way about the thumb's centre.
        Rect ThumbSelectionRect()
        {
            Rect rect = ThumbRect();
            const float minSize = 12;
            if (rect.width < minSize)
            {
                rect.x -= (minSize - rect.width) / 2;
                rect.width = minSize;
            }
            if (rect.height < minSize)
            {
                rect.y -= (minSize - rect.height) / 2;
                rect.height = minSize;
            }
            return rect;
        }

        void StartDraggingWithValue(float dragStartValue)
        {
            SliderDragState state = SliderState();
            state.dragStartPosition = MousePosition();
            state.dragStartValue = dragStartValue;
            state.dragging = true;
        }

        SliderDragState SliderState()
        {
            return (SliderDragState)GUIUtility.GetControlStateObject(typeof(SliderDragState), id);
        }

        Rect ThumbRect()
        {
            return horiz ? HorizontalThumbRect() : VerticalThumbRect();
        }

        Rect VerticalThumbRect()
        {
            float valuesPerPixel = ValuePerPixel();
            if (start < end)
                return new Rect(position.x + slider.padding.left,
                                (ClampedCurrentValue() - start) * valuesPerPixel + position.y + slider.padding.top,
                                position.width - slider.padding.horizontal, size * valuesPerPixel + ThumbSize());
            return new Rect(position.x + slider.padding.left,
                            (ClampedCurrentValue() + size - start) * valuesPerPixel + position.y + slider.padding.top,
                            position.width - slider.padding.horizontal, size * -valuesPerPixel + ThumbSize());
        }

        Rect HorizontalThumbRect()
        {
            float valuesPerPixel = ValuePerPixel();
            if (start < end)
                return new Rect((ClampedCurrentValue() - start) * valuesPerPixel + position.x + slider.padding.left,
                                position.y + slider.padding.top, size * valuesPerPixel + ThumbSize(),
                                position.height - slider.padding.vertical);
            return new Rect((ClampedCurrentValue() + size - start) * valuesPerPixel + position.x + slider.padding.left,
                            position.y + slider.padding.top, size * -valuesPerPixel + ThumbSize(),
                            position.height - slider.padding.vertical);
        }

        float ClampedCurrentValue()
        {
            return Clamp(currentValue);
        }

        float MousePosition()
        {
            if (horiz)
                return CurrentEvent().mousePosition.x - position.x;
            return CurrentEvent().mousePosition.y - position.y;
        }

        // Pixels per unit of value; 0 for an empty range, so its thumb sits at the trough's start.
        float ValuePerPixel()
        {
            if (end == start)
                return 0;
            if (horiz)
                return (position.width - slider.padding.horizontal - ThumbSize()) / (end - start);
            return (position.height - slider.padding.vertical - ThumbSize()) / (end - start);
        }

        float ThumbSize()
        {
            if (horiz)
                return thumb.fixedWidth != 0 ? thumb.fixedWidth : thumb.padding.horizontal;
            return thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
        }

        float MaxValue()
        {
            return Mathf.Max(start, end) - size;
        }

        float MinValue()
        {
            return Mathf.Min(start, end);
        }
    }
}
