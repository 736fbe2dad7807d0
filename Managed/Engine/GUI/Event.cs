using System;
using System.Collections;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Key codes of key events: characters by their code, the other keys from 256 up.
    public enum KeyCode
    {
        None = 0, Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
        Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Ampersand = 38, Quote = 39, LeftParen = 40,
        RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44, Minus = 45, Period = 46, Slash = 47,
        Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
        Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
        LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
        A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
        Delete = 127,
        Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
        KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269, KeypadPlus = 270,
        KeypadEnter = 271, KeypadEquals = 272,
        UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276, Insert = 277, Home = 278, End = 279,
        PageUp = 280, PageDown = 281,
        F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
        Numlock = 300, CapsLock = 301, ScrollLock = 302, RightShift = 303, LeftShift = 304, RightControl = 305,
        LeftControl = 306, RightAlt = 307, LeftAlt = 308,
        Mouse0 = 323, Mouse1 = 324, Mouse2 = 325,
    }

    public enum EventType
    {
        MouseDown = 0, MouseUp = 1, MouseMove = 2, MouseDrag = 3, KeyDown = 4, KeyUp = 5, ScrollWheel = 6,
        Repaint = 7, Layout = 8, DragUpdated = 9, DragPerform = 10, Ignore = 11, Used = 12,
    }

    [Flags]
    public enum EventModifiers
    {
        None = 0, Shift = 1, Control = 2, Alt = 4, Command = 8, Numeric = 16, CapsLock = 32, FunctionKey = 64,
    }

    // One input event as GUI code sees it. The instance fields mirror the engine's event record in order: the
    // engine fills them and the GUI clip reads and writes the type, mouse position and delta in place.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        private int m_Type;
        private Vector2 m_MousePosition;
        private Vector2 m_Delta;
        private int m_Button;
        private int m_Modifiers;
        private float m_Pressure;
        private int m_ClickCount;
        private char m_Character;
        private short m_KeyCode;
        private string m_CommandName;

        private static Event s_Current;
        private static Hashtable s_KeyNames;

        public Event()
        {
        }

        public EventType rawType
        {
            get { return (EventType)m_Type; }
            set { m_Type = (int)value; }
        }

        // The type filtered for the current event: a disabled GUI sees only drawing, layout and used events;
        // clicks outside the innermost clip rectangle are ignored.
        public EventType type
        {
            get
            {
                if (this != s_Current)
                    return (EventType)m_Type;
                if (!GUI.enabled)
                    return m_Type == 7 || m_Type == 8 || m_Type == 12 ? (EventType)m_Type : EventType.Ignore;
                if (GUIClip.enabled)
                    return (EventType)m_Type;
                return m_Type == 0 || m_Type == 1 || m_Type == 9 || m_Type == 10 ? EventType.Ignore : (EventType)m_Type;
            }
            set { m_Type = (int)value; }
        }

        // The type as one control sees it: while a control holds the mouse, mouse events reach only it and key
        // events only it and the keyboard control.
        public EventType GetTypeForControl(int controlID)
        {
            int hot = GUIUtility.hotControl;
            if (hot == 0)
                return type;
            if (m_Type >= 7)
                return (EventType)m_Type;
            if (m_Type <= 3)
            {
                if (!GUI.enabled)
                    return EventType.Ignore;
                if (GUIClip.enabled)
                    return (EventType)m_Type;
                return hot == controlID ? (EventType)m_Type : EventType.Ignore;
            }
            if (!GUI.enabled)
                return EventType.Ignore;
            if (GUIClip.enabled)
                return (EventType)m_Type;
            return hot == controlID || GUIUtility.keyboardControl == controlID ? (EventType)m_Type : EventType.Ignore;
        }

        public Vector2 mousePosition
        {
            get { return m_MousePosition; }
            set { m_MousePosition = value; }
        }

        public Vector2 delta
        {
            get { return m_Delta; }
            set { m_Delta = value; }
        }

        public int button
        {
            get { return m_Button; }
        }

        public int clickCount
        {
            get { return m_ClickCount; }
        }

        public EventModifiers modifiers
        {
            get { return (EventModifiers)m_Modifiers; }
            set { m_Modifiers = (int)value; }
        }

        public bool shift
        {
            get { return (m_Modifiers & 1) != 0; }
        }

        public char character
        {
            get { return m_Character; }
            set { m_Character = value; }
        }

        public KeyCode keyCode
        {
            get { return (KeyCode)m_KeyCode; }
            set { m_KeyCode = (short)value; }
        }

        public static Event current
        {
            get { return s_Current; }
            set { s_Current = value; }
        }

        public bool isKey
        {
            get
            {
                EventType t = type;
                return t == EventType.KeyDown || t == EventType.KeyUp;
            }
        }

        public bool isMouse
        {
            get
            {
                EventType t = type;
                return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove ||
                       t == EventType.MouseDrag;
            }
        }

        public void Use()
        {
            m_Type = (int)EventType.Used;
        }

        // A key-down event from a description: modifier prefixes ('&' alt, '^' control, '%' command, '#' shift)
        // and a key name or a single character.
        public static Event KeyboardEvent(string key)
        {
            Event e = new Event();
            e.m_Type = (int)EventType.KeyDown;
            if (key == null || key.Length == 0)
                return e;
            int start = 0;
            bool prefix = true;
            while (prefix && start < key.Length)
            {
                switch (key[start])
                {
                    case '&': e.m_Modifiers |= 4; start++; break;
                    case '^': e.m_Modifiers |= 2; start++; break;
                    case '%': e.m_Modifiers |= 8; start++; break;
                    case '#': e.m_Modifiers |= 1; start++; break;
                    default: prefix = false; break;
                }
            }
            string name = key.Substring(start).ToLower();
            if (s_KeyNames == null)
                s_KeyNames = BuildKeyNames();
            if (s_KeyNames.ContainsKey(name))
            {
                ApplyNamedKey(e, (int)s_KeyNames[name]);
                return e;
            }
            if (name.Length == 1)
            {
                e.m_Character = name[0];
                e.m_KeyCode = (short)name[0];
                if (e.m_Modifiers != 0)
                    e.m_Character = (char)0;
                return e;
            }
            try
            {
                e.m_KeyCode = (short)(KeyCode)System.Enum.Parse(typeof(KeyCode), name, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError("Unable to find key name that matches '" + name + "'");
            }
            return e;
        }

        private static Hashtable BuildKeyNames()
        {
            string[] names = {
                "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]", "[.]", "[/]", "[-]", "[+]",
                "[=]", "[equals]", "[enter]", "up", "down", "left", "right", "insert", "home", "end", "pgdown",
                "page down", "pgup", "page up", "backspace", "delete", "tab", "f1", "f2", "f3", "f4", "f5", "f6",
                "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15", "esc", "return", "space" };
            Hashtable table = new Hashtable(49);
            for (int i = 0; i < names.Length; i++)
                table[names[i]] = i;
            return table;
        }

        private static void ApplyNamedKey(Event e, int which)
        {
            const int function = 64;
            if (which <= 9)
            {
                e.m_Character = (char)('0' + which);
                e.m_KeyCode = (short)(256 + which);
                return;
            }
            switch (which)
            {
                case 10: e.m_Character = '.'; e.m_KeyCode = 266; return;
                case 11: e.m_Character = '/'; e.m_KeyCode = 267; return;
                case 12: e.m_Character = '-'; e.m_KeyCode = 269; return;
                case 13: e.m_Character = '+'; e.m_KeyCode = 270; return;
                case 14:
                case 15: e.m_Character = '='; e.m_KeyCode = 272; return;
                case 16: e.m_Character = (char)10; e.m_KeyCode = 271; return;
                case 30: e.m_KeyCode = 9; return;
                case 46: e.m_KeyCode = 27; return;
                case 47: e.m_Character = (char)10; e.m_KeyCode = 13; e.m_Modifiers &= ~function; return;
                case 48: e.m_Character = ' '; e.m_KeyCode = 32; e.m_Modifiers &= ~function; return;
            }
            short[] codes = { 273, 274, 276, 275, 277, 278, 279, 281, 280, 280, 281, 8, 127 };
            e.m_Modifiers |= function;
            if (which >= 17 && which <= 29)
                e.m_KeyCode = codes[which - 17];
            else if (which >= 31 && which <= 45)
                e.m_KeyCode = (short)(282 + which - 31);
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (isKey)
                hash = (ushort)m_KeyCode;
            if (isMouse)
                hash = m_MousePosition.GetHashCode();
            return hash * 37 | m_Modifiers;
        }

        public override bool Equals(object other)
        {
            if (other == null)
                return false;
            if (object.ReferenceEquals(this, other))
                return true;
            if (other.GetType() != GetType())
                return false;
            Event e = (Event)other;
            if (type != e.type || m_Modifiers != e.m_Modifiers)
                return false;
            if (isKey)
                return m_KeyCode == e.m_KeyCode && m_Modifiers == e.m_Modifiers;
            if (isMouse)
                return m_MousePosition == e.m_MousePosition;
            return false;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (m_Character == 0)
                    return String.Format("Event:{0}   Modifiers: {1}   KeyCode: {2}", type, modifiers, keyCode);
                return String.Format("Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}", type, (int)m_Character,
                                     modifiers, keyCode);
            }
            if (isMouse)
                return String.Format("Event: {0}   Position: {1} Modifiers: {2}", type, m_MousePosition, modifiers);
            return "Event: " + type;
        }
    }

    // Four integer edge widths of a rectangle; a change re-applies the owning style.
    [Serializable]
    public sealed class RectEdges
    {
        [SerializeField] private int m_Left;
        [SerializeField] private int m_Right;
        [SerializeField] private int m_Top;
        [SerializeField] private int m_Bottom;
        [NonSerialized] internal GUIStyle m_SourceStyle;

        public RectEdges()
        {
        }

        public RectEdges(int left, int right, int top, int bottom)
        {
            m_Left = left;
            m_Right = right;
            m_Top = top;
            m_Bottom = bottom;
        }

        public int left { get { return m_Left; } set { m_Left = value; Changed(); } }
        public int right { get { return m_Right; } set { m_Right = value; Changed(); } }
        public int top { get { return m_Top; } set { m_Top = value; Changed(); } }
        public int bottom { get { return m_Bottom; } set { m_Bottom = value; Changed(); } }
        public int horizontal { get { return m_Left + m_Right; } }
        public int vertical { get { return m_Top + m_Bottom; } }

        public Rect Add(Rect rect)
        {
            return new Rect(rect.x - m_Left, rect.y - m_Top, rect.width + m_Left + m_Right, rect.height + m_Top + m_Bottom);
        }

        public Rect Remove(Rect rect)
        {
            return new Rect(rect.x + m_Left, rect.y + m_Top, rect.width - m_Left - m_Right, rect.height - m_Top - m_Bottom);
        }

        public override string ToString()
        {
            return String.Format("RectEdges (l:{0} r:{1} t:{2} b:{3})", new object[] { m_Left, m_Right, m_Top, m_Bottom });
        }

        private void Changed()
        {
            if (m_SourceStyle != null)
                m_SourceStyle.ApplyToCache();
        }
    }

    // Thrown to leave OnGUI at once; the GUI pass ends quietly.
    public sealed class GUIExitException : Exception
    {
        public GUIExitException()
        {
        }
    }
}
