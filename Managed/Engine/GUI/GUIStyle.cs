using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    public enum ImagePosition { ImageLeft = 0, ImageAbove = 1, ImageOnly = 2, TextOnly = 3 }
    public enum TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight }
    public enum TextClipping { Overflow = 0, Clip = 1 }
    public enum FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 }

    // One appearance state of a style: background and text colour.
    [Serializable]
    public sealed class GUIStyleState
    {
        [SerializeField] private Texture2D m_Background;
        [SerializeField] private Color m_TextColor = new Color(0, 0, 0, 1);
        [NonSerialized] internal GUIStyle m_SourceStyle;

        public Texture2D background
        {
            get { return m_Background; }
            set { m_Background = value; Changed(); }
        }

        public Color textColor
        {
            get { return m_TextColor; }
            set { m_TextColor = value; Changed(); }
        }

        private void Changed()
        {
            if (m_SourceStyle != null)
                m_SourceStyle.ApplyToCache();
        }
    }

    // How a control looks: eight states, edges, font and text placement. Its engine copy draws and measures.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        [NonSerialized] internal IntPtr m_Ptr;

        [SerializeField] private string m_Name = "";
        [SerializeField] private GUIStyleState m_Normal, m_Hover, m_Active, m_Focused;
        [SerializeField] private GUIStyleState m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
        [SerializeField] private RectEdges m_Border, m_Padding, m_Margin, m_Overflow;
        [SerializeField] private Font m_Font;
        [SerializeField] private int m_ImagePosition;
        [SerializeField] private int m_Alignment;
        [SerializeField] private bool m_WordWrap;
        [SerializeField] private int m_TextClipping;
        [SerializeField] private Vector2 m_ContentOffset;
        [SerializeField] private Vector2 m_ClipOffset;
        [SerializeField] private float m_FixedWidth;
        [SerializeField] private float m_FixedHeight;
        [SerializeField] private int m_FontSize;
        [SerializeField] private int m_FontStyle;
        [SerializeField] private bool m_StretchWidth = true;
        [SerializeField] private bool m_StretchHeight;

        private static GUIStyle s_None;

        // Off while a window without the focus runs, so its controls never draw as focused.
        internal static bool showKeyboardFocus = true;

        public GUIStyle()
        {
            m_Normal = new GUIStyleState(); m_Hover = new GUIStyleState(); m_Active = new GUIStyleState();
            m_Focused = new GUIStyleState(); m_OnNormal = new GUIStyleState(); m_OnHover = new GUIStyleState();
            m_OnActive = new GUIStyleState(); m_OnFocused = new GUIStyleState();
            m_Border = new RectEdges(); m_Padding = new RectEdges(); m_Margin = new RectEdges(); m_Overflow = new RectEdges();
            Init();
            Attach();
            ApplyToCache();
        }

        public GUIStyle(GUIStyle other) : this()
        {
            m_Name = other.m_Name;
            CopyState(m_Normal, other.m_Normal); CopyState(m_Hover, other.m_Hover);
            CopyState(m_Active, other.m_Active); CopyState(m_Focused, other.m_Focused);
            CopyState(m_OnNormal, other.m_OnNormal); CopyState(m_OnHover, other.m_OnHover);
            CopyState(m_OnActive, other.m_OnActive); CopyState(m_OnFocused, other.m_OnFocused);
            CopyEdges(m_Border, other.m_Border); CopyEdges(m_Padding, other.m_Padding);
            CopyEdges(m_Margin, other.m_Margin); CopyEdges(m_Overflow, other.m_Overflow);
            m_Font = other.m_Font; m_ImagePosition = other.m_ImagePosition; m_Alignment = other.m_Alignment;
            m_WordWrap = other.m_WordWrap; m_TextClipping = other.m_TextClipping; m_ContentOffset = other.m_ContentOffset;
            m_ClipOffset = other.m_ClipOffset; m_FixedWidth = other.m_FixedWidth; m_FixedHeight = other.m_FixedHeight;
            m_FontSize = other.m_FontSize; m_FontStyle = other.m_FontStyle;
            m_StretchWidth = other.m_StretchWidth; m_StretchHeight = other.m_StretchHeight;
            ApplyToCache();
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        private static void CopyState(GUIStyleState to, GUIStyleState from)
        {
            to.background = from.background;
            to.textColor = from.textColor;
        }

        private static void CopyEdges(RectEdges to, RectEdges from)
        {
            to.left = from.left; to.right = from.right; to.top = from.top; to.bottom = from.bottom;
        }

        private void Attach()
        {
            m_Normal.m_SourceStyle = this; m_Hover.m_SourceStyle = this; m_Active.m_SourceStyle = this;
            m_Focused.m_SourceStyle = this; m_OnNormal.m_SourceStyle = this; m_OnHover.m_SourceStyle = this;
            m_OnActive.m_SourceStyle = this; m_OnFocused.m_SourceStyle = this;
            m_Border.m_SourceStyle = this; m_Padding.m_SourceStyle = this; m_Margin.m_SourceStyle = this;
            m_Overflow.m_SourceStyle = this;
        }

        // The style that draws nothing.
        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        public string name { get { return m_Name; } set { m_Name = value; } }
        public GUIStyleState normal { get { return m_Normal; } }
        public GUIStyleState hover { get { return m_Hover; } }
        public GUIStyleState active { get { return m_Active; } }
        public GUIStyleState focused { get { return m_Focused; } }
        public GUIStyleState onNormal { get { return m_OnNormal; } }
        public GUIStyleState onHover { get { return m_OnHover; } }
        public GUIStyleState onActive { get { return m_OnActive; } }
        public GUIStyleState onFocused { get { return m_OnFocused; } }
        public RectEdges border { get { return m_Border; } }
        public RectEdges padding { get { return m_Padding; } }
        public RectEdges margin { get { return m_Margin; } }
        public RectEdges overflow { get { return m_Overflow; } }
        public Font font { get { return m_Font; } set { m_Font = value; ApplyToCache(); } }
        public ImagePosition imagePosition { get { return (ImagePosition)m_ImagePosition; } set { m_ImagePosition = (int)value; ApplyToCache(); } }
        public TextAnchor alignment { get { return (TextAnchor)m_Alignment; } set { m_Alignment = (int)value; ApplyToCache(); } }
        public bool wordWrap { get { return m_WordWrap; } set { m_WordWrap = value; ApplyToCache(); } }
        public TextClipping clipping { get { return (TextClipping)m_TextClipping; } set { m_TextClipping = (int)value; ApplyToCache(); } }
        public Vector2 contentOffset { get { return m_ContentOffset; } set { m_ContentOffset = value; ApplyToCache(); } }
        internal Vector2 clipOffset { get { return m_ClipOffset; } set { m_ClipOffset = value; ApplyToCache(); } }
        public float fixedWidth { get { return m_FixedWidth; } set { m_FixedWidth = value; ApplyToCache(); } }
        public float fixedHeight { get { return m_FixedHeight; } set { m_FixedHeight = value; ApplyToCache(); } }
        public int fontSize { get { return m_FontSize; } set { m_FontSize = value; ApplyToCache(); } }
        public FontStyle fontStyle { get { return (FontStyle)m_FontStyle; } set { m_FontStyle = (int)value; ApplyToCache(); } }
        public bool stretchWidth { get { return m_StretchWidth; } set { m_StretchWidth = value; } }
        public bool stretchHeight { get { return m_StretchHeight; } set { m_StretchHeight = value; } }
        // Word-wrapped text without a fixed height: automatic layout measures it after the widths.
        internal bool heightDependsOnWidth
        {
            get { return m_FixedHeight == 0 && m_WordWrap && m_ImagePosition != (int)ImagePosition.ImageOnly; }
        }

        public float lineHeight { get { return Mathf.Round(Internal_GetLineHeight(m_Ptr)); } }

        internal void ApplyToCache()
        {
            if (m_Ptr != IntPtr.Zero)
                Internal_ApplyToCache();
        }

        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Draw(position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, string text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Draw(position, GUIContent.Temp(text), isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Internal_DrawArguments arguments = new Internal_DrawArguments();
            arguments.text = content.text;
            arguments.image = content.image;
            arguments.style = m_Ptr;
            arguments.position = position;
            Internal_Draw(ref arguments, isHover, isActive, on, hasKeyboardFocus);
        }

        // Draws for a control: hover when the mouse is over it and nothing else holds the mouse, active while it
        // holds the mouse, focused while it has the keyboard.
        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            bool hover = position.Contains(Event.current.mousePosition) && GUIClip.enabled &&
                         (GUIUtility.hotControl == 0 || GUIUtility.hotControl == controlID);
            Draw(position, content, hover, GUIUtility.hotControl == controlID, on,
                 showKeyboardFocus && GUIUtility.keyboardControl == controlID && GUIUtility.CurrentScriptHasKeyboardFocus());
        }

        public void Draw(Rect position, GUIContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        public void DrawCursor(Rect position, GUIContent content, int controlID, int character)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Color cursor = GUI.skin.settings.cursorColor;
            float time = (Time.realtimeSinceStartup - Internal_GetCursorFlashOffset()) % GUI.skin.settings.cursorFlashSpeed /
                         GUI.skin.settings.cursorFlashSpeed;
            if (GUI.skin.settings.cursorFlashSpeed == 0 || time < 0.5f)
                INTERNAL_CALL_Internal_DrawCursor(m_Ptr, ref position, content.text, content.image, character, ref cursor);
        }

        internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int first, int last,
                                            bool drawSelectionAsComposition)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Internal_DrawWithTextSelectionArguments arguments = new Internal_DrawWithTextSelectionArguments();
            arguments.style = m_Ptr;
            arguments.text = content.text;
            arguments.image = content.image;
            arguments.position = position;
            arguments.firstPos = first;
            arguments.lastPos = last;
            GUISettings settings = GUI.skin.settings;
            float flash = settings.cursorFlashSpeed;
            bool showCursor = flash == 0 || (Time.realtimeSinceStartup - Internal_GetCursorFlashOffset()) % flash / flash < 0.5f;
            arguments.cursorColor = showCursor ? settings.cursorColor : new Color(0, 0, 0, 0);
            arguments.selectionColor = settings.selectionColor;
            bool focus = showKeyboardFocus && GUIUtility.keyboardControl == controlID && GUIUtility.CurrentScriptHasKeyboardFocus();
            bool hover = position.Contains(Event.current.mousePosition);
            Internal_DrawWithTextSelection(ref arguments, hover, GUIUtility.hotControl == controlID, false, focus,
                                           drawSelectionAsComposition);
        }

        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Vector2 result;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content.text, content.image,
                                                          cursorStringIndex, out result);
            return result;
        }

        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content.text, content.image,
                                                               ref cursorPixelPosition);
        }

        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 size;
            Internal_CalcSize(m_Ptr, content.text, content.image, out size);
            return size;
        }

        public float CalcHeight(GUIContent content, float width)
        {
            return Internal_CalcHeight(m_Ptr, content.text, content.image, width);
        }

        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(m_Ptr, content.text, content.image, out minWidth, out maxWidth);
        }

        public override string ToString()
        {
            return "GUIStyle '" + m_Name + "'";
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Cleanup();
        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_ApplyToCache();
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern float Internal_GetLineHeight(IntPtr target);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Draw(ref Internal_DrawArguments arguments, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashOffset();
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, string text, Texture image, int pos, ref Color cursorColor);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_DrawWithTextSelection(ref Internal_DrawWithTextSelectionArguments arguments, bool isHover, bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDefaultFont(Font font);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position, string text, Texture image, int cursorStringIndex, out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position, string text, Texture image, ref Vector2 cursorPixelPosition);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_CalcSize(IntPtr target, string text, Texture image, out Vector2 size);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern float Internal_CalcHeight(IntPtr target, string text, Texture image, float width);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_CalcMinMaxWidth(IntPtr target, string text, Texture image, out float minWidth, out float maxWidth);
    }

    [StructLayout(LayoutKind.Sequential)]
    internal struct Internal_DrawArguments
    {
        public string text;
        public Texture image;
        public IntPtr style;
        public Rect position;
    }

    [StructLayout(LayoutKind.Sequential)]
    internal struct Internal_DrawWithTextSelectionArguments
    {
        public IntPtr style;
        public string text;
        public Texture image;
        public Rect position;
        public int firstPos;
        public int lastPos;
        public Color cursorColor;
        public Color selectionColor;
    }
}
