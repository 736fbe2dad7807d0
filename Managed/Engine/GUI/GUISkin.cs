using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // Text-editing settings of a skin.
    [Serializable]
    public sealed class GUISettings
    {
        [SerializeField] private bool m_DoubleClickSelectsWord = true;
        [SerializeField] private bool m_TripleClickSelectsLine = true;
        [SerializeField] private Color m_CursorColor = new Color(1, 1, 1, 1);
        [SerializeField] private float m_CursorFlashSpeed = -1;
        [SerializeField] private Color m_SelectionColor = new Color(0.5f, 0.5f, 1, 1);

        public bool doubleClickSelectsWord { get { return m_DoubleClickSelectsWord; } set { m_DoubleClickSelectsWord = value; } }
        public bool tripleClickSelectsLine { get { return m_TripleClickSelectsLine; } set { m_TripleClickSelectsLine = value; } }
        public Color cursorColor { get { return m_CursorColor; } set { m_CursorColor = value; } }
        public Color selectionColor { get { return m_SelectionColor; } set { m_SelectionColor = value; } }

        // Blinks per second; a negative setting takes the platform's speed.
        public float cursorFlashSpeed
        {
            get { return m_CursorFlashSpeed >= 0 ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
            set { m_CursorFlashSpeed = value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern float Internal_GetCursorFlashSpeed();
    }

    // The look of a whole GUI: one style per control kind, custom styles found by name, a font and text settings.
    [Serializable]
    public sealed class GUISkin
    {
        [SerializeField] private Font m_Font;
        [SerializeField] private GUIStyle m_Box, m_Button, m_Toggle, m_Label, m_TextField, m_TextArea, m_Window;
        [SerializeField] private GUIStyle m_HorizontalSlider, m_HorizontalSliderThumb, m_VerticalSlider, m_VerticalSliderThumb;
        [SerializeField] private GUIStyle m_HorizontalScrollbar, m_HorizontalScrollbarThumb;
        [SerializeField] private GUIStyle m_HorizontalScrollbarLeftButton, m_HorizontalScrollbarRightButton;
        [SerializeField] private GUIStyle m_VerticalScrollbar, m_VerticalScrollbarThumb;
        [SerializeField] private GUIStyle m_VerticalScrollbarUpButton, m_VerticalScrollbarDownButton;
        [SerializeField] private GUIStyle m_ScrollView;
        [SerializeField] private GUIStyle[] m_CustomStyles;
        [SerializeField] private GUISettings m_Settings = new GUISettings();

        private Hashtable m_Styles;
        private static GUISkin s_Current;
        private static GUISkin s_BuiltinDefault;

        public GUISkin()
        {
            m_Box = new GUIStyle(); m_Button = new GUIStyle(); m_Toggle = new GUIStyle(); m_Label = new GUIStyle();
            m_TextField = new GUIStyle(); m_TextArea = new GUIStyle(); m_Window = new GUIStyle();
            m_HorizontalSlider = new GUIStyle(); m_HorizontalSliderThumb = new GUIStyle();
            m_VerticalSlider = new GUIStyle(); m_VerticalSliderThumb = new GUIStyle();
            m_HorizontalScrollbar = new GUIStyle(); m_HorizontalScrollbarThumb = new GUIStyle();
            m_HorizontalScrollbarLeftButton = new GUIStyle(); m_HorizontalScrollbarRightButton = new GUIStyle();
            m_VerticalScrollbar = new GUIStyle(); m_VerticalScrollbarThumb = new GUIStyle();
            m_VerticalScrollbarUpButton = new GUIStyle(); m_VerticalScrollbarDownButton = new GUIStyle();
            m_ScrollView = new GUIStyle();
            m_CustomStyles = new GUIStyle[0];
        }

        public Font font { get { return m_Font; } set { m_Font = value; if (s_Current == this) GUIStyle.SetDefaultFont(m_Font); } }
        public GUIStyle box { get { return m_Box; } set { m_Box = value; m_Styles = null; } }
        public GUIStyle button { get { return m_Button; } set { m_Button = value; m_Styles = null; } }
        public GUIStyle toggle { get { return m_Toggle; } set { m_Toggle = value; m_Styles = null; } }
        public GUIStyle label { get { return m_Label; } set { m_Label = value; m_Styles = null; } }
        public GUIStyle textField { get { return m_TextField; } set { m_TextField = value; m_Styles = null; } }
        public GUIStyle textArea { get { return m_TextArea; } set { m_TextArea = value; m_Styles = null; } }
        public GUIStyle window { get { return m_Window; } set { m_Window = value; m_Styles = null; } }
        public GUIStyle horizontalSlider { get { return m_HorizontalSlider; } }
        public GUIStyle horizontalSliderThumb { get { return m_HorizontalSliderThumb; } }
        public GUIStyle verticalSlider { get { return m_VerticalSlider; } }
        public GUIStyle verticalSliderThumb { get { return m_VerticalSliderThumb; } }
        public GUIStyle horizontalScrollbar { get { return m_HorizontalScrollbar; } }
        public GUIStyle horizontalScrollbarThumb { get { return m_HorizontalScrollbarThumb; } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_HorizontalScrollbarLeftButton; } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_HorizontalScrollbarRightButton; } }
        public GUIStyle verticalScrollbar { get { return m_VerticalScrollbar; } }
        public GUIStyle verticalScrollbarThumb { get { return m_VerticalScrollbarThumb; } }
        public GUIStyle verticalScrollbarUpButton { get { return m_VerticalScrollbarUpButton; } }
        public GUIStyle verticalScrollbarDownButton { get { return m_VerticalScrollbarDownButton; } }
        public GUIStyle scrollView { get { return m_ScrollView; } }
        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; m_Styles = null; } }
        public GUISettings settings { get { return m_Settings; } }

        internal static GUISkin current { get { return s_Current; } }

        internal void MakeCurrent()
        {
            s_Current = this;
            GUIStyle.SetDefaultFont(m_Font);
        }

        // The style of that name, the case of its letters ignored; null when there is none.
        public GUIStyle FindStyle(string styleName)
        {
            if (m_Styles == null)
                BuildStyleCache();
            return (GUIStyle)m_Styles[styleName];
        }

        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin");
            return GUIStyle.none;
        }

        private void BuildStyleCache()
        {
            m_Styles = new Hashtable(StringComparer.OrdinalIgnoreCase);
            Enter("box", m_Box);
            Enter("button", m_Button);
            Enter("toggle", m_Toggle);
            Enter("label", m_Label);
            Enter("window", m_Window);
            Enter("textField", m_TextField);
            Enter("textArea", m_TextArea);
            Enter("horizontalSlider", m_HorizontalSlider);
            Enter("horizontalSliderThumb", m_HorizontalSliderThumb);
            Enter("verticalSlider", m_VerticalSlider);
            Enter("verticalSliderThumb", m_VerticalSliderThumb);
            Enter("horizontalScrollbar", m_HorizontalScrollbar);
            Enter("horizontalScrollbarThumb", m_HorizontalScrollbarThumb);
            Enter("horizontalScrollbarLeftButton", m_HorizontalScrollbarLeftButton);
            Enter("horizontalScrollbarRightButton", m_HorizontalScrollbarRightButton);
            Enter("verticalScrollbar", m_VerticalScrollbar);
            Enter("verticalScrollbarThumb", m_VerticalScrollbarThumb);
            Enter("verticalScrollbarUpButton", m_VerticalScrollbarUpButton);
            Enter("verticalScrollbarDownButton", m_VerticalScrollbarDownButton);
            Enter("scrollView", m_ScrollView);
            if (m_CustomStyles != null)
                foreach (GUIStyle style in m_CustomStyles)
                    if (style != null)
                        m_Styles[style.name] = style;
        }

        // A fixed style is found under its fixed name, which it also takes (scroll bars find their parts by it).
        private void Enter(string name, GUIStyle style)
        {
            if (style == null)
                return;
            style.name = name;
            m_Styles[name] = style;
        }

        // The skin used when the built-in resources hold none: flat panels drawn here, drawn again when an engine
        // shutdown destroyed them.
        internal static GUISkin BuiltinDefault
        {
            get
            {
                if (s_BuiltinDefault == null || s_BuiltinDefault.m_Button.normal.background == null)
                    s_BuiltinDefault = MakeBuiltinDefault();
                return s_BuiltinDefault;
            }
        }

        private static GUISkin MakeBuiltinDefault()
        {
            GUISkin skin = new GUISkin();
            Color white = new Color(1, 1, 1, 1);
            Texture2D boxTexture = MakePanel(new Color(0.1f, 0.1f, 0.12f, 0.75f), new Color(0.6f, 0.6f, 0.65f, 0.9f));
            Texture2D buttonNormal = MakePanel(new Color(0.3f, 0.34f, 0.4f, 1), new Color(0.75f, 0.78f, 0.85f, 1));
            Texture2D buttonHover = MakePanel(new Color(0.4f, 0.46f, 0.55f, 1), new Color(0.9f, 0.92f, 1, 1));
            Texture2D buttonActive = MakePanel(new Color(0.2f, 0.5f, 0.8f, 1), new Color(0.9f, 0.95f, 1, 1));
            Texture2D toggleOff = MakePanel(new Color(0.15f, 0.15f, 0.18f, 1), new Color(0.75f, 0.78f, 0.85f, 1));
            Texture2D toggleOn = MakePanel(new Color(0.25f, 0.7f, 0.35f, 1), new Color(0.85f, 1, 0.85f, 1));
            Texture2D field = MakePanel(new Color(0.05f, 0.05f, 0.06f, 1), new Color(0.55f, 0.55f, 0.6f, 1));

            SetUp(skin.m_Box, boxTexture, white, 4, 4, TextAnchor.UpperCenter);
            SetUp(skin.m_Button, buttonNormal, white, 4, 6, TextAnchor.MiddleCenter);
            skin.m_Button.hover.background = buttonHover;
            skin.m_Button.hover.textColor = white;
            skin.m_Button.active.background = buttonActive;
            skin.m_Button.active.textColor = white;
            SetUp(skin.m_Toggle, toggleOff, white, 4, 6, TextAnchor.MiddleLeft);
            skin.m_Toggle.onNormal.background = toggleOn;
            skin.m_Toggle.onNormal.textColor = white;
            SetUp(skin.m_Label, null, white, 0, 3, TextAnchor.UpperLeft);
            skin.m_Label.wordWrap = true;
            SetUp(skin.m_TextField, field, white, 4, 4, TextAnchor.MiddleLeft);
            skin.m_TextField.clipping = TextClipping.Clip;
            SetUp(skin.m_TextArea, field, white, 4, 4, TextAnchor.UpperLeft);
            skin.m_TextArea.wordWrap = true;
            SetUp(skin.m_Window, boxTexture, white, 4, 8, TextAnchor.UpperCenter);
            skin.m_Window.padding.top = 22;
            skin.m_Window.onNormal.background = buttonHover;
            skin.m_Window.onNormal.textColor = white;

            Texture2D trough = MakePanel(new Color(0.08f, 0.08f, 0.1f, 1), new Color(0.4f, 0.4f, 0.45f, 1));
            SetUpBar(skin.m_HorizontalSlider, trough, 0, 12);
            SetUpBar(skin.m_VerticalSlider, trough, 12, 0);
            SetUpThumb(skin.m_HorizontalSliderThumb, buttonNormal, buttonHover, buttonActive, 12, 12);
            SetUpThumb(skin.m_VerticalSliderThumb, buttonNormal, buttonHover, buttonActive, 12, 12);
            SetUpBar(skin.m_HorizontalScrollbar, trough, 0, 12);
            skin.m_HorizontalScrollbar.margin.top = 1;
            SetUpBar(skin.m_VerticalScrollbar, trough, 12, 0);
            skin.m_VerticalScrollbar.margin.left = 1;
            SetUpThumb(skin.m_HorizontalScrollbarThumb, buttonNormal, buttonHover, buttonActive, 0, 12);
            skin.m_HorizontalScrollbarThumb.padding.left = skin.m_HorizontalScrollbarThumb.padding.right = 6;
            SetUpThumb(skin.m_VerticalScrollbarThumb, buttonNormal, buttonHover, buttonActive, 12, 0);
            skin.m_VerticalScrollbarThumb.padding.top = skin.m_VerticalScrollbarThumb.padding.bottom = 6;
            foreach (GUIStyle arrow in new GUIStyle[] { skin.m_HorizontalScrollbarLeftButton, skin.m_HorizontalScrollbarRightButton,
                                                       skin.m_VerticalScrollbarUpButton, skin.m_VerticalScrollbarDownButton })
                SetUpThumb(arrow, toggleOff, buttonHover, buttonActive, 12, 12);
            return skin;
        }

        private static void SetUp(GUIStyle style, Texture2D background, Color textColor, int border, int padding, TextAnchor alignment)
        {
            style.normal.background = background;
            style.normal.textColor = textColor;
            style.border.left = style.border.right = style.border.top = style.border.bottom = border;
            style.padding.left = style.padding.right = style.padding.top = style.padding.bottom = padding;
            style.margin.left = style.margin.right = style.margin.top = style.margin.bottom = 4;
            style.alignment = alignment;
        }

        private static void SetUpBar(GUIStyle style, Texture2D background, float fixedWidth, float fixedHeight)
        {
            style.normal.background = background;
            style.border.left = style.border.right = style.border.top = style.border.bottom = 3;
            style.margin.left = style.margin.right = style.margin.top = style.margin.bottom = 4;
            style.fixedWidth = fixedWidth;
            style.fixedHeight = fixedHeight;
            style.stretchWidth = fixedWidth == 0;
            style.stretchHeight = fixedHeight == 0;
        }

        private static void SetUpThumb(GUIStyle style, Texture2D normal, Texture2D hover, Texture2D active, float fixedWidth,
                                       float fixedHeight)
        {
            style.normal.background = normal;
            style.hover.background = hover;
            style.active.background = active;
            style.border.left = style.border.right = style.border.top = style.border.bottom = 3;
            style.fixedWidth = fixedWidth;
            style.fixedHeight = fixedHeight;
        }

        // An 8 x 8 panel: a one-pixel frame of the edge colour around the fill.
        private static Texture2D MakePanel(Color fill, Color edge)
        {
            const int size = 8;
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            Color[] pixels = new Color[size * size];
            for (int y = 0; y < size; y++)
                for (int x = 0; x < size; x++)
                    pixels[y * size + x] = x == 0 || y == 0 || x == size - 1 || y == size - 1 ? edge : fill;
            texture.SetPixels(pixels);
            texture.Apply();
            return texture;
        }
    }
}
