using System;

namespace OxbelEngine
{
    // Controls that place themselves: each reserves a rectangle on the layout event and takes the rectangle the
    // layout computed for it on every other event. Options set size limits and stretch.
    public sealed class GUIAutoLayout
    {
        private static readonly GUIContent s_SliderSample = new GUIContent("Mmmm");

        public static void Label(string text, params GUILayoutOptionRecord[] options)
        {
            DoLabel(GUIContent.Temp(text), GUI.skin.label, options);
        }

        public static void Label(GUIContent content, params GUILayoutOptionRecord[] options)
        {
            DoLabel(content, GUI.skin.label, options);
        }

        public static void Label(string text, GUIStyle style, params GUILayoutOptionRecord[] options)
        {
            DoLabel(GUIContent.Temp(text), style, options);
        }

        private static void DoLabel(GUIContent content, GUIStyle style, GUILayoutOptionRecord[] options)
        {
            GUI.Label(GUILayoutState.GetRect(content, style, options), content, style);
        }

        public static bool Button(string text, params GUILayoutOptionRecord[] options)
        {
            return DoButton(GUIContent.Temp(text), GUI.skin.button, options);
        }

        public static bool Button(GUIContent content, params GUILayoutOptionRecord[] options)
        {
            return DoButton(content, GUI.skin.button, options);
        }

        public static bool Button(string text, GUIStyle style, params GUILayoutOptionRecord[] options)
        {
            return DoButton(GUIContent.Temp(text), style, options);
        }

        private static bool DoButton(GUIContent content, GUIStyle style, GUILayoutOptionRecord[] options)
        {
            return GUI.Button(GUILayoutState.GetRect(content, style, options), content, style);
        }

        public static string TextField(string text, params GUILayoutOptionRecord[] options)
        {
            return DoTextField(text, -1, false, GUI.skin.textField, options);
        }

        private static string DoTextField(string text, int maxLength, bool multiline, GUIStyle style,
                                          GUILayoutOptionRecord[] options)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            GUIContent content = GUIContent.Temp(GUIUtility.keyboardControl == id ? text + GUIUtility.compositionString : text);
            Rect rect = GUILayoutState.GetRect(content, style, options);
            content = GUIContent.Temp(text);
            GUI.DoTextField(rect, id, content, multiline, maxLength, style, null);
            return content.text;
        }

        public static bool Toggle(bool value, string text, params GUILayoutOptionRecord[] options)
        {
            return DoToggle(value, GUIContent.Temp(text), GUI.skin.toggle, options);
        }

        public static bool Toggle(bool value, GUIContent content, params GUILayoutOptionRecord[] options)
        {
            return DoToggle(value, content, GUI.skin.toggle, options);
        }

        private static bool DoToggle(bool value, GUIContent content, GUIStyle style, GUILayoutOptionRecord[] options)
        {
            return GUI.Toggle(GUILayoutState.GetRect(content, style, options), value, content, style);
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue, params GUILayoutOptionRecord[] options)
        {
            return DoHorizontalSlider(value, leftValue, rightValue, GUI.skin.horizontalSlider, GUI.skin.horizontalSliderThumb,
                                      options);
        }

        private static float DoHorizontalSlider(float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb,
                                                GUILayoutOptionRecord[] options)
        {
            Rect rect = GUILayoutState.GetRect(s_SliderSample, slider, options);
            return GUI.HorizontalSlider(rect, value, leftValue, rightValue, slider, thumb);
        }

        public static void Space(float pixels)
        {
            GUIUtility.RequireGUIPass();
            if (GUILayoutState.current.topLevel.isVertical)
                GUILayoutState.GetRect(0, pixels, GUILayoutState.spaceStyle, new GUILayoutOptionRecord[] { Height(pixels) });
            else
                GUILayoutState.GetRect(pixels, 0, GUILayoutState.spaceStyle, new GUILayoutOptionRecord[] { Width(pixels) });
        }

        // A space that takes what room is left: its stretch outweighs any control's ten thousand to one.
        public static void FlexibleSpace()
        {
            GUIUtility.RequireGUIPass();
            GUILayoutOptionRecord option = GUILayoutState.current.topLevel.isVertical ? ExpandHeight(true) : ExpandWidth(true);
            option.value = 10000;
            GUILayoutState.GetRect(0, 0, GUILayoutState.spaceStyle, new GUILayoutOptionRecord[] { option });
        }

        public static void BeginHorizontal(params GUILayoutOptionRecord[] options)
        {
            BeginHorizontal(GUIContent.none, GUIStyle.none, options);
        }

        public static void BeginHorizontal(GUIContent content, GUIStyle style, params GUILayoutOptionRecord[] options)
        {
            GUILayoutGroupRecord group = GUILayoutState.BeginLayoutGroup(style, options, typeof(GUILayoutGroupRecord));
            group.isVertical = false;
            if (style != GUIStyle.none)
                GUI.Box(group.rect, content, style);
        }

        public static void EndGroup()
        {
            GUILayoutState.EndLayoutGroup();
        }

        public static GUILayoutOptionRecord Width(float width) { return new GUILayoutOptionRecord(GUILayoutOptionKind.fixedWidth, width); }
        public static GUILayoutOptionRecord Height(float height) { return new GUILayoutOptionRecord(GUILayoutOptionKind.fixedHeight, height); }
        public static GUILayoutOptionRecord MaxWidth(float maxWidth) { return new GUILayoutOptionRecord(GUILayoutOptionKind.maxWidth, maxWidth); }
        public static GUILayoutOptionRecord ExpandWidth(bool expand) { return new GUILayoutOptionRecord(GUILayoutOptionKind.stretchWidth, expand ? 1 : 0); }
        public static GUILayoutOptionRecord ExpandHeight(bool expand) { return new GUILayoutOptionRecord(GUILayoutOptionKind.stretchHeight, expand ? 1 : 0); }
    }
}
