using System;

namespace OxbelEngine
{
    // The drag record of one slider, kept between events under its control ID.
    internal sealed class GUISliderDragState
    {
        internal float dragStartPos;
        internal float dragStartValue;
        internal bool isDragging;
    }

    internal sealed class GUIClock
    {
        internal static DateTime Now { get { return DateTime.Now; } }
    }

    // One slider or scroll-bar call: turns presses, drags and releases into a new value, pages the value while
    // the track is held beside the thumb, and draws track and thumb on repaint.
    internal struct GUISliderControl
    {
        // Presses this close to a thin thumb still take the thumb.
        private const float kThumbSelectionSize = 12;
        private const float kPageFraction = 0.9f;

        private Rect position;
        private float currentValue;
        private float size;
        private float start;
        private float end;
        private GUIStyle slider;
        private GUIStyle thumb;
        private bool horizontal;
        private int controlId;
        private Rect thumbRectCache;
        private bool hasThumbRect;

        internal GUISliderControl(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                                  GUIStyle thumb, bool horizontal, int controlId)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horizontal = horizontal;
            this.controlId = controlId;
            thumbRectCache = new Rect();
            hasThumbRect = false;
        }

        internal float HandleEvent()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (CurrentEvent.GetTypeForControl(controlId))
            {
                case EventType.MouseDown:
                    return OnMouseDown();
                case EventType.MouseDrag:
                    return OnMouseDrag();
                case EventType.MouseUp:
                    return OnMouseUp();
                case EventType.Repaint:
                    return OnRepaint();
            }
            return currentValue;
        }

        private float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent.mousePosition) || IsEmptySlider)
                return currentValue;
            GUI.sliderState = 0;
            GUIUtility.hotControl = controlId;
            CurrentEvent.Use();
            if (ThumbSelectionRect.Contains(CurrentEvent.mousePosition))
            {
                StartDraggingWithValue(ClampedCurrentValue);
                return currentValue;
            }
            GUI.changed = true;
            if (SupportsPageMovements)
            {
                DragState.isDragging = false;
                GUI.nextScrollStepTime = GUIClock.Now.AddMilliseconds(250);
                GUI.sliderState = CurrentScrollTroughSide;
                return PageMovementValue;
            }
            float value = ValueForCurrentMousePosition;
            StartDraggingWithValue(value);
            return Clamp(value);
        }

        private float OnMouseDrag()
        {
            if (GUIUtility.hotControl != controlId)
                return currentValue;
            GUISliderDragState state = DragState;
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent.Use();
            return Clamp(state.dragStartValue + (MousePosition - state.dragStartPos) / ValuesPerPixel);
        }

        private float OnMouseUp()
        {
            if (GUIUtility.hotControl == controlId)
            {
                CurrentEvent.Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        private float OnRepaint()
        {
            slider.Draw(position, GUIContent.none, controlId);
            thumb.Draw(ThumbRect, GUIContent.none, controlId);
            if (GUIUtility.hotControl != controlId || !position.Contains(CurrentEvent.mousePosition) || IsEmptySlider)
                return currentValue;
            if (ThumbRect.Contains(CurrentEvent.mousePosition))
            {
                if (GUI.sliderState != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            if (GUIClock.Now < GUI.nextScrollStepTime || CurrentScrollTroughSide != GUI.sliderState)
                return currentValue;
            GUI.nextScrollStepTime = GUIClock.Now.AddMilliseconds(30);
            if (SupportsPageMovements)
            {
                DragState.isDragging = false;
                GUI.changed = true;
                return PageMovementValue;
            }
            return ClampedCurrentValue;
        }

        private static Event CurrentEvent { get { return Event.current; } }

        private GUISliderDragState DragState
        {
            get { return (GUISliderDragState)GUIUtility.GetStateObject(typeof(GUISliderDragState), controlId); }
        }

        private float MousePosition
        {
            get { return horizontal ? CurrentEvent.mousePosition.x - position.x : CurrentEvent.mousePosition.y - position.y; }
        }

        private float ThumbSize
        {
            get
            {
                if (horizontal)
                    return thumb.fixedWidth != 0 ? thumb.fixedWidth : thumb.padding.horizontal;
                return thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
            }
        }

        // Pixels per value unit; negative for a reversed range.
        private float ValuesPerPixel
        {
            get
            {
                if (horizontal)
                    return (position.width - slider.padding.horizontal - ThumbSize) / (end - start);
                return (position.height - slider.padding.vertical - ThumbSize) / (end - start);
            }
        }

        private float MinValue { get { return Mathf.Min(start, end); } }
        private float MaxValue { get { return Mathf.Max(start, end) - size; } }
        private float Clamp(float value) { return Mathf.Clamp(value, MinValue, MaxValue); }
        private float ClampedCurrentValue { get { return Clamp(currentValue); } }
        private bool IsEmptySlider { get { return start == end; } }
        private bool SupportsPageMovements { get { return size != 0 && GUI.usePageScrollbars; } }

        private Rect ThumbRect
        {
            get
            {
                if (!hasThumbRect)
                {
                    thumbRectCache = CalculateThumbRect();
                    hasThumbRect = true;
                }
                return thumbRectCache;
            }
        }

        private Rect ThumbSelectionRect
        {
            get
            {
                Rect rect = ThumbRect;
                if (rect.width < kThumbSelectionSize)
                {
                    rect.x -= (kThumbSelectionSize - rect.width) / 2;
                    rect.width = kThumbSelectionSize;
                }
                if (rect.height < kThumbSelectionSize)
                {
                    rect.y -= (kThumbSelectionSize - rect.height) / 2;
                    rect.height = kThumbSelectionSize;
                }
                return rect;
            }
        }

        private int CurrentScrollTroughSide
        {
            get
            {
                float mouse = horizontal ? CurrentEvent.mousePosition.x : CurrentEvent.mousePosition.y;
                float thumbStart = horizontal ? ThumbRect.x : ThumbRect.y;
                return mouse > thumbStart ? 1 : -1;
            }
        }

        private float PageUpMovementBound
        {
            get
            {
                Rect rect = ThumbRect;
                return horizontal ? rect.x + rect.width - position.x : rect.y + rect.height - position.y;
            }
        }

        private float ValueForCurrentMousePosition
        {
            get
            {
                float thumbExtent = horizontal ? ThumbRect.width : ThumbRect.height;
                return (MousePosition - thumbExtent * 0.5f) / ValuesPerPixel + start - size * 0.5f;
            }
        }

        private void StartDraggingWithValue(float value)
        {
            GUISliderDragState state = DragState;
            state.dragStartPos = MousePosition;
            state.dragStartValue = value;
            state.isDragging = true;
        }

        private float PageMovementValue
        {
            get
            {
                int sign = end < start ? -1 : 1;
                float value = MousePosition > PageUpMovementBound ? currentValue + size * sign * kPageFraction
                                                                  : currentValue - size * sign * kPageFraction;
                return Clamp(value);
            }
        }

        private Rect CalculateThumbRect()
        {
            float pixels = ValuesPerPixel;
            float value = ClampedCurrentValue;
            RectEdges padding = slider.padding;
            float thumbSize = ThumbSize;
            if (!horizontal)
            {
                if (start < end)
                    return new Rect(position.x + padding.left, (value - start) * pixels + position.y + padding.top,
                                    position.width - padding.horizontal, size * pixels + thumbSize);
                return new Rect(position.x + padding.left, (value + size - start) * pixels + position.y + padding.top,
                                position.width - padding.horizontal, size * -pixels + thumbSize);
            }
            if (start < end)
                return new Rect((value - start) * pixels + position.x + padding.left, position.y + padding.top,
                                size * pixels + thumbSize, position.height - padding.vertical);
            return new Rect((value + size - start) * pixels + position.x + padding.left, position.y, size * -pixels + thumbSize,
                            position.height);
        }
    }
}
