using System;
using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    public enum ScaleMode { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 }

    // The immediate-mode GUI: scripts call its controls from OnGUI, once for every event of every GUI pass. A
    // control keeps nothing but what its control ID selects, so controls come in the same order in every pass.
    public partial class GUI
    {
        private static float s_ScrollStepSize = 10;
        private static int s_HeldScrollBarID;
        private static GUISkin s_Skin;
        private static bool s_Changed;
        private static Color s_Color = new Color(1, 1, 1, 1);
        private static Color s_BackgroundColor = new Color(1, 1, 1, 1);
        private static Color s_ContentColor = new Color(1, 1, 1, 1);
        private static bool s_Enabled = true;
        private static string s_KeyTooltip = "";
        private static string s_LastTooltip = "";
        private static string s_MouseTooltip = "";
        private static Rect s_TooltipRect;
        internal static int boxHint = "Box".GetHashCode();
        internal static int buttonHint = "Button".GetHashCode();
        internal static int repeatButtonHint = "repeatButton".GetHashCode();
        internal static int toggleHint = "Toggle".GetHashCode();
        internal static int buttonGridHint = "ButtonGrid".GetHashCode();
        internal static int sliderHint = "Slider".GetHashCode();
        internal static int beginGroupHint = "BeginGroup".GetHashCode();
        internal static int scrollViewHint = "scrollView".GetHashCode();
        private static DateTime s_NextScrollStepTime = DateTime.Now;
        private static int s_SliderState;

        public static GUISkin skin
        {
            get
            {
                GUIUtility.RequireGUIPass();
                return s_Skin;
            }
            set
            {
                GUIUtility.RequireGUIPass();
                if (value == null)
                    value = GUIUtility.GetDefaultSkin();
                if (value == null)
                    value = GUISkin.BuiltinDefault;
                s_Skin = value;
                value.MakeCurrent();
            }
        }

        public static bool changed { get { return s_Changed; } set { s_Changed = value; } }

        // The earliest time a held scroll-bar arrow or slider trough steps again.
        internal static DateTime nextScrollStepTime { get { return s_NextScrollStepTime; } set { s_NextScrollStepTime = value; } }
        // The side of the thumb a slider's trough press began on (-1, 1), 0 for a press on the thumb.
        internal static int sliderState { get { return s_SliderState; } set { s_SliderState = value; } }

        public static Color color
        {
            get { return s_Color; }
            set { s_Color = value; UpdateColors(); }
        }

        public static Color backgroundColor
        {
            get { return s_BackgroundColor; }
            set { s_BackgroundColor = value; UpdateColors(); }
        }

        public static Color contentColor
        {
            get { return s_ContentColor; }
            set { s_ContentColor = value; UpdateColors(); }
        }

        public static bool enabled
        {
            get { return s_Enabled; }
            set { s_Enabled = value; Internal_SetEnabled(value); }
        }

        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(Event.current, (int)Event.current.rawType, value); }
        }

        public static string tooltip
        {
            get
            {
                if (s_MouseTooltip.Length != 0)
                    return s_MouseTooltip;
                return s_KeyTooltip.Length != 0 ? s_KeyTooltip : s_LastTooltip;
            }
            set { s_MouseTooltip = s_KeyTooltip = s_LastTooltip = value; }
        }

        protected static string mouseTooltip { get { return s_MouseTooltip; } }
        protected static Rect tooltipRect { get { return s_TooltipRect; } set { s_TooltipRect = value; } }

        public static extern int depth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal static extern Material blendMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal static extern Material blitMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal static extern bool usePageScrollbars
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The start of every GUI call: the last label's tooltip is forgotten, then the pass state is reset.
        internal static void BeginCall()
        {
            s_LastTooltip = "";
            ResetPassState();
        }

        // The start of every pass (a call's, and the windows' within it): colours white, enabled, tooltips empty.
        internal static void ResetPassState()
        {
            s_Color = s_BackgroundColor = s_ContentColor = new Color(1, 1, 1, 1);
            enabled = true;
            s_KeyTooltip = s_MouseTooltip = "";
            UpdateColors();
        }

        private static void UpdateColors()
        {
            INTERNAL_CALL_Internal_UpdateColors(ref s_Color, ref s_BackgroundColor, ref s_ContentColor);
        }

        // ---- Label and Box ----

        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.label); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), s_Skin.label); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.label); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }

        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            style.Draw(position, content, false, false, false, false);
            if (content.tooltip != null && content.tooltip.Length != 0 && position.Contains(Event.current.mousePosition))
            {
                s_MouseTooltip = s_LastTooltip = content.tooltip;
                Vector2 corner = GUIUtility.GUIToScreenPoint(new Vector2(position.x, position.y));
                s_TooltipRect = new Rect(corner.x, corner.y, position.width, position.height);
            }
        }

        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.box); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }

        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.RequireGUIPass();
            int id = GUIUtility.GetControlID(boxHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        // ---- Texture drawing ----

        public static void DrawTexture(Rect position, Texture image) { DrawTexture(position, image, ScaleMode.StretchToFill, true, 0); }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode) { DrawTexture(position, image, scaleMode, true, 0); }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend) { DrawTexture(position, image, scaleMode, alphaBlend, 0); }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (imageAspect == 0)
                imageAspect = (float)image.width / (float)image.height;
            Material material = alphaBlend ? blendMaterial : blitMaterial;
            float destinationAspect = position.width / position.height;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.screenRect = position;
            arguments.texture = image;
            arguments.sourceRect = new Rect(0, 0, 1, 1);
            arguments.color = color;
            arguments.mat = material;
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    break;
                case ScaleMode.ScaleAndCrop:
                    if (imageAspect < destinationAspect)
                    {
                        float s = imageAspect / destinationAspect;
                        arguments.sourceRect = new Rect(0, (1 - s) * 0.5f, 1, s);
                    }
                    else
                    {
                        float s = destinationAspect / imageAspect;
                        arguments.sourceRect = new Rect(0.5f - s * 0.5f, 0, s, 1);
                    }
                    break;
                case ScaleMode.ScaleToFit:
                    if (imageAspect < destinationAspect)
                    {
                        float s = imageAspect / destinationAspect;
                        arguments.screenRect = new Rect(position.x + position.width * (1 - s) * 0.5f, position.y, s * position.width, position.height);
                    }
                    else
                    {
                        float s = destinationAspect / imageAspect;
                        arguments.screenRect = new Rect(position.x, position.y + position.height * (1 - s) * 0.5f, position.width, s * position.height);
                    }
                    break;
                default:
                    return;
            }
            Graphics.DrawTexture(ref arguments);
        }

        // ---- Buttons and toggles ----

        public static bool Button(Rect position, string text) { return Button(position, GUIContent.Temp(text), s_Skin.button); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Temp(image), s_Skin.button); }
        public static bool Button(Rect position, GUIContent content) { return Button(position, content, s_Skin.button); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Temp(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Temp(image), style); }

        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.RequireGUIPass();
            int id = GUIUtility.GetControlID(buttonHint, FocusType.Native, position);
            Event e = Event.current;
            EventType type = e.GetTypeForControl(id);
            // A drag by the pointer that pressed the button stays with it.
            if (type == EventType.MouseDrag && GUIUtility.hotControl == id)
                e.Use();
            return DoButtonEvent(position, content, style, id, type);
        }

        public static bool RepeatButton(Rect position, string text) { return DoRepeatButton(position, GUIContent.Temp(text), s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image) { return DoRepeatButton(position, GUIContent.Temp(image), s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content) { return DoRepeatButton(position, content, s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, string text, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style) { return DoRepeatButton(position, content, style, FocusType.Native); }

        internal static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.RequireGUIPass();
            int id = GUIUtility.GetControlID(repeatButtonHint, focusType, position);
            Event e = Event.current;
            EventType type = e.GetTypeForControl(id);
            bool released = DoButtonEvent(position, content, style, id, type);
            // Every repaint while held down over the button counts.
            if (type == EventType.Repaint)
                return GUIUtility.hotControl == id && position.Contains(e.mousePosition);
            return released;
        }

        // What a button and a repeat button share: a press inside takes the pointer, its release gives it back
        // and is a click when it is inside; a repaint draws the button. True for that click only.
        private static bool DoButtonEvent(Rect position, GUIContent content, GUIStyle style, int id, EventType type)
        {
            Event e = Event.current;
            switch (type)
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        e.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    e.Use();
                    return position.Contains(e.mousePosition);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return false;
            }
            return false;
        }

        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(image), style); }

        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            GUIUtility.RequireGUIPass();
            int id = GUIUtility.GetControlID(toggleHint, FocusType.Native, position);
            return DoToggle(position, id, value, content, style);
        }

        internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
        {
            GUIUtility.RequireGUIPass();
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        e.Use();
                    }
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        e.Use();
                        if (position.Contains(e.mousePosition))
                        {
                            s_Changed = true;
                            return !value;
                        }
                    }
                    break;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        e.Use();
                    break;
                case EventType.Repaint:
                    style.Draw(position, content, id, value);
                    break;
            }
            return value;
        }

        // ---- Text fields: a press opens the on-screen keyboard; each repaint copies its text back ----

        public static string TextField(Rect position, string text) { return DoTextField(position, text, false, -1, s_Skin.textField); }
        public static string TextField(Rect position, string text, int maxLength) { return DoTextField(position, text, false, maxLength, s_Skin.textField); }
        public static string TextField(Rect position, string text, GUIStyle style) { return DoTextField(position, text, false, -1, style); }
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style) { return DoTextField(position, text, true, maxLength, style); }

        public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(content.text, content.image);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, temp, false, maxLength, style, null);
            return temp.text;
        }

        public static string TextArea(Rect position, string text) { return DoTextField(position, text, true, -1, s_Skin.textArea); }
        public static string TextArea(Rect position, string text, int maxLength) { return DoTextField(position, text, true, maxLength, s_Skin.textArea); }
        public static string TextArea(Rect position, string text, GUIStyle style) { return DoTextField(position, text, true, -1, style); }
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style) { return DoTextField(position, text, false, maxLength, style); }

        private static string DoTextField(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            GUIContent content = GUIContent.Temp(text);
            DoTextField(position, id, content, multiline, maxLength, style, null);
            return content.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar) { return PasswordField(position, password, maskChar, -1, s_Skin.textField); }
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength) { return PasswordField(position, password, maskChar, maxLength, s_Skin.textField); }
        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style) { return PasswordField(position, password, maskChar, -1, style); }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            EventType type = Event.current.type;
            string shown = type == EventType.Repaint || type == EventType.MouseDown ? new string(maskChar, password.Length) : password;
            GUIContent content = GUIContent.Temp(shown);
            bool wasChanged = s_Changed;
            s_Changed = false;
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard), content, false, maxLength, style, password);
            string result = s_Changed ? content.text : password;
            s_Changed |= wasChanged;
            return result;
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secureText)
        {
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.RequireGUIPass();
            TextFieldEditor editor = (TextFieldEditor)GUIUtility.GetStateObject(typeof(TextFieldEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            editor.ClampPos();
            Event e = Event.current;
            switch (e.rawType)
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        if (GUIUtility.keyboardControl != id)
                            GUIUtility.keyboardControl = id;
                        editor.keyboard = iPhoneKeyboard.Open(secureText != null ? secureText : content.text, 0, true,
                                                              multiline, secureText != null, false, "");
                        e.Use();
                    }
                    break;
                case EventType.Repaint:
                    if (editor.keyboard != null)
                    {
                        content.text = editor.keyboard.text;
                        if (maxLength >= 0 && content.text.Length > maxLength)
                            content.text = content.text.Substring(0, maxLength);
                        if (editor.keyboard.done)
                        {
                            editor.keyboard = null;
                            s_Changed = true;
                        }
                    }
                    style.Draw(position, content, id, false);
                    break;
            }
        }

        // ---- Named controls ----

        public static void SetNextControlName(string name) { GUIUtility.SetNextControlName(name); }
        public static string GetNameOfFocusedControl() { return GUIUtility.GetNameOfFocusedControl(); }
        public static void FocusControl(string name) { GUIUtility.FocusControl(name); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Internal_UpdateColors(ref Color color, ref Color backgroundColor, ref Color contentColor);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_SetEnabled(bool enabled);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InitializeGUIClipTexture();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalRepaintEditorWindow();
    }
}
