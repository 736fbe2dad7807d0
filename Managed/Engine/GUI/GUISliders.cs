using System;

namespace OxbelEngine
{
    // Sliders, and scroll bars: sliders whose thumb shows the visible part of a range, with an arrow button at
    // each end that steps the value at once, again after 250 ms and then every 30 ms while held.
    public partial class GUI
    {
        // Custom scroll bar styles find their parts in the skin under their own name followed by these.
        private const string kThumbSuffix = "thumb";
        private const string kLeftButtonSuffix = "leftbutton";
        private const string kRightButtonSuffix = "rightbutton";
        private const string kUpButtonSuffix = "upbutton";
        private const string kDownButtonSuffix = "downbutton";

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, s_Skin.horizontalSlider, s_Skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider,
                                             GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(sliderHint, FocusType.Native, position);
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, id);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, s_Skin.verticalSlider, s_Skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider,
                                           GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(sliderHint, FocusType.Native, position);
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false, id);
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horizontal, int id)
        {
            GUIUtility.RequireGUIPass();
            GUISliderControl control = new GUISliderControl(position, value, size, start, end, slider, thumb, horizontal, id);
            return control.HandleEvent();
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            return ScrollBarControl(position, value, size, leftValue, rightValue, s_Skin.horizontalScrollbar,
                                    s_Skin.horizontalScrollbarThumb, s_Skin.horizontalScrollbarLeftButton,
                                    s_Skin.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                                GUIStyle style)
        {
            return ScrollBarControl(position, value, size, leftValue, rightValue, style,
                                    s_Skin.GetStyle(style.name + kThumbSuffix), s_Skin.GetStyle(style.name + kLeftButtonSuffix),
                                    s_Skin.GetStyle(style.name + kRightButtonSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            return ScrollBarControl(position, value, size, topValue, bottomValue, s_Skin.verticalScrollbar,
                                    s_Skin.verticalScrollbarThumb, s_Skin.verticalScrollbarUpButton,
                                    s_Skin.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                              GUIStyle style)
        {
            return ScrollBarControl(position, value, size, topValue, bottomValue, style,
                                    s_Skin.GetStyle(style.name + kThumbSuffix), s_Skin.GetStyle(style.name + kUpButtonSuffix),
                                    s_Skin.GetStyle(style.name + kDownButtonSuffix), false);
        }

        internal static float ScrollBarControl(Rect position, float value, float size, float leftValue, float rightValue,
                                               GUIStyle slider, GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton,
                                               bool horizontal)
        {
            GUIUtility.RequireGUIPass();
            int id = GUIUtility.GetControlID(sliderHint, FocusType.Passive, position);
            Rect trough, minButton, maxButton;
            if (horizontal)
            {
                trough = new Rect(position.x + leftButton.fixedWidth, position.y,
                                  position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
                minButton = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                maxButton = new Rect(position.x + position.width - rightButton.fixedWidth, position.y, rightButton.fixedWidth,
                                     position.height);
            }
            else
            {
                trough = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                  position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                minButton = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                maxButton = new Rect(position.x, position.y + position.height - rightButton.fixedHeight, position.width,
                                     rightButton.fixedHeight);
            }
            value = Slider(trough, value, size, leftValue, rightValue, slider, thumb, horizontal, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            // Not a number compares false: such a range steps downwards.
            float direction = leftValue < rightValue ? 1 : -1;
            if (ScrollArrowButton(id, minButton, leftButton))
                value -= s_ScrollStepSize * direction;
            if (ScrollArrowButton(id, maxButton, rightButton))
                value += s_ScrollStepSize * direction;
            if (wasMouseUp && Event.current.type == EventType.Used)
                s_HeldScrollBarID = 0;
            if (leftValue < rightValue)
                return Mathf.Clamp(value, leftValue, rightValue - size);
            return Mathf.Clamp(value, rightValue, leftValue - size);
        }

        internal static bool ScrollArrowButton(int scrollerID, Rect position, GUIStyle style)
        {
            if (!DoRepeatButton(position, GUIContent.none, style, FocusType.Passive))
                return false;
            bool result = false;
            bool first = s_HeldScrollBarID != scrollerID;
            s_HeldScrollBarID = scrollerID;
            if (first)
            {
                s_Changed = true;
                result = true;
                s_NextScrollStepTime = GUIClock.Now.AddMilliseconds(250);
            }
            else if (GUIClock.Now > s_NextScrollStepTime)
            {
                s_Changed = true;
                result = true;
                s_NextScrollStepTime = GUIClock.Now.AddMilliseconds(30);
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return result;
        }
    }
}
