using System;
using System.Reflection;
using OxbelEngine;

// Automatic layout's calculations, run on hand-made entries through reflection (the layout types are the
// engine's own), inside a GUI pass so that styles measure with the skin's font.
public class GUILayoutChecks : MonoBehaviour
{
    static readonly Assembly s_Engine = typeof(GUI).Assembly;
    const BindingFlags kAll = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;
    bool m_Done;

    static Type EngineType(string name) { return s_Engine.GetType("OxbelEngine." + name); }
    static object Get(object target, string name)
    {
        Type type = target as Type ?? target.GetType();
        object self = target is Type ? null : target;
        FieldInfo field = type.GetField(name, kAll);
        if (field != null)
            return field.GetValue(self);
        return type.GetProperty(name, kAll).GetValue(self, null);
    }
    static void Set(object target, string name, object value)
    {
        FieldInfo field = target.GetType().GetField(name, kAll);
        if (field != null)
            field.SetValue(target, value);
        else
            target.GetType().GetProperty(name, kAll).SetValue(target, value, null);
    }
    static object Call(object target, string name, params object[] arguments)
    {
        Type type = target as Type ?? target.GetType();
        object self = target is Type ? null : target;
        foreach (MethodInfo method in type.GetMethods(kAll))
            if (method.Name == name && method.GetParameters().Length == arguments.Length)
                return method.Invoke(self, arguments);
        throw new MissingMethodException(type.Name, name);
    }
    static object Entry(float minWidth, float maxWidth, GUIStyle style, int stretch)
    {
        object entry = Activator.CreateInstance(EngineType("GUILayoutEntryRecord"), kAll, null,
                                                new object[] { minWidth, maxWidth, 10f, 10f, style }, null);
        Set(entry, "stretchWidth", stretch);
        return entry;
    }
    static object Row(params object[] entries)
    {
        object group = Activator.CreateInstance(EngineType("GUILayoutGroupRecord"), true);
        Set(group, "isVertical", false);
        foreach (object entry in entries)
            Call(group, "Add", entry);
        return group;
    }
    static Rect RectOf(object entry) { return (Rect)Get(entry, "rect"); }
    static GUIStyle Margins(int left, int right)
    {
        GUIStyle style = new GUIStyle();
        style.margin.left = left;
        style.margin.right = right;
        return style;
    }

    void OnGUI()
    {
        if (m_Done || Event.current.type != EventType.Repaint)
            return;
        m_Done = true;
        GUIStyle space = (GUIStyle)Get(EngineType("GUILayoutState"), "spaceStyle");

        // 300 = 50 + flexible + 50.
        object left = Entry(50, 50, Margins(0, 0), 0), flexible = Entry(0, 0, space, 10000), right = Entry(50, 50, Margins(0, 0), 0);
        object row = Row(left, flexible, right);
        Call(row, "CalcWidth");
        Call(row, "SetHorizontal", 0f, 300f);
        ScriptLog.Add("row " + RectOf(left).x + " " + RectOf(flexible).width + " " + RectOf(right).x);

        // Facing margins of 4 and 6 leave a gap of 6.
        object a = Entry(50, 50, Margins(0, 4), 0), b = Entry(50, 50, Margins(6, 0), 0);
        object gapRow = Row(a, b);
        Call(gapRow, "CalcWidth");
        Call(gapRow, "SetHorizontal", 0f, 200f);
        ScriptLog.Add("gap " + (RectOf(b).x - RectOf(a).xMax));

        // Options in order: MaxWidth(50) after Width(100).
        object limited = Entry(0, 0, Margins(0, 0), 1);
        Call(limited, "ApplyOptions", (object)new GUILayoutOptionRecord[] { GUIAutoLayout.Width(100), GUIAutoLayout.MaxWidth(50) });
        ScriptLog.Add("options " + Get(limited, "minWidth") + " " + Get(limited, "maxWidth") + " " + Get(limited, "stretchWidth"));

        // A word-wrapped text gets its height from the width the horizontal pass gave it.
        GUIStyle wrapped = new GUIStyle(GUI.skin.label);
        GUIContent text = new GUIContent("several words that will need more than one line at this width");
        object sizer = Activator.CreateInstance(EngineType("GUIWordWrapSizerRecord"), kAll, null,
                                                new object[] { wrapped, text, null }, null);
        object column = Activator.CreateInstance(EngineType("GUILayoutGroupRecord"), true);
        Call(column, "Add", sizer);
        Call(column, "CalcWidth");
        Call(column, "SetHorizontal", 0f, 80f);
        Call(column, "CalcHeight");
        Call(column, "SetVertical", 0f, 1000f);
        float expected = wrapped.CalcHeight(text, RectOf(sizer).width);
        ScriptLog.Add("wrap " + (RectOf(sizer).width == 80) + " " + (RectOf(sizer).height == expected));
    }
}

// A button over a space of 40 and a row 300 wide: a button 50 wide, a flexible space, another 50 wide. The
// buttons are 30 high, so the row lies at y 74..104 (the button's bottom margin of 4 before it).
public class GUILayoutMenu : MonoBehaviour
{
    void OnGUI()
    {
        if (GUIAutoLayout.Button("First", GUIAutoLayout.Width(100), GUIAutoLayout.Height(30)))
            ScriptLog.Add("First");
        GUIAutoLayout.Space(40);
        GUIAutoLayout.BeginHorizontal(GUIAutoLayout.Width(300));
        if (GUIAutoLayout.Button("Left", GUIAutoLayout.Width(50), GUIAutoLayout.Height(30)))
            ScriptLog.Add("Left");
        GUIAutoLayout.FlexibleSpace();
        if (GUIAutoLayout.Button("Right", GUIAutoLayout.Width(50), GUIAutoLayout.Height(30)))
            ScriptLog.Add("Right");
        GUIAutoLayout.EndGroup();
    }
}

// A scroll bar of 0..100 with a thumb of 10 over x 0..124 (arrows of 12), the test holding its right arrow: logs
// each step with the time since the one before.
public class GUIScrollbarChecks : MonoBehaviour
{
    public float value = 50;
    DateTime m_LastStep;

    void OnGUI()
    {
        float before = value;
        value = GUI.HorizontalScrollbar(new Rect(0, 0, 124, 12), value, 10, 0, 100);
        if (value == before)
            return;
        DateTime now = DateTime.Now;
        ScriptLog.Add("step " + value + (m_LastStep == default(DateTime) ? "" : " after " + (int)(now - m_LastStep).TotalMilliseconds));
        m_LastStep = now;
    }
}

// Scroll bars clamp into [0, 90] for a thumb of 10, also reversed. A slider of 0..100 over x 0..204 with a thumb
// 4 pixels wide (2 pixels per unit): logs its value whenever it changes.
public class GUISliderChecks : MonoBehaviour
{
    public float slider = 50;
    GUIStyle m_Track, m_Thumb;
    bool m_Logged;

    void OnGUI()
    {
        if (m_Track == null)
        {
            m_Track = new GUIStyle();
            m_Thumb = new GUIStyle();
            m_Thumb.fixedWidth = 4;
        }
        float before = slider;
        slider = GUI.HorizontalSlider(new Rect(0, 100, 204, 12), slider, 0, 100, m_Track, m_Thumb);
        if (slider != before)
            ScriptLog.Add("slider " + slider);
        if (m_Logged || Event.current.type != EventType.Repaint)
            return;
        m_Logged = true;
        Rect bar = new Rect(0, 0, 124, 12);
        ScriptLog.Add("clamp " + GUI.HorizontalScrollbar(bar, 95, 10, 0, 100) + " " + GUI.HorizontalScrollbar(bar, -5, 10, 0, 100) +
                      " " + GUI.HorizontalScrollbar(bar, 95, 10, 100, 0) + " " + GUI.HorizontalScrollbar(bar, -5, 10, 100, 0));
    }
}

// A scroll view of 100 x 100 over content of 100 x 400 (a vertical bar only) and one without bars; logs the
// positions they return and the control ID after them.
public class GUIScrollViewChecks : MonoBehaviour
{
    public Vector2 position;
    public Vector2 small = new Vector2(5, 5);
    public bool scrollTo;

    void OnGUI()
    {
        position = GUI.BeginScrollView(new Rect(0, 0, 100, 100), position, new Rect(0, 0, 80, 400));
        if (scrollTo)
        {
            GUI.ScrollTo(new Rect(0, 300, 10, 10));
            scrollTo = false;
        }
        GUI.EndScrollView();
        small = GUI.BeginScrollView(new Rect(200, 0, 100, 100), small, new Rect(0, 0, 50, 50));
        GUI.EndScrollView();
        int after = GUIUtility.GetControlID(FocusType.Passive);
        ScriptLog.Add(Event.current.type + " " + position.y + " " + small.x + "," + small.y + " id " + after);
    }

    public void ScrollToBottom() { scrollTo = true; }
}

// A toolbar of three cells over x 0..300, y 0..30; an empty grid before it; logs the selection.
public class GUIGridChecks : MonoBehaviour
{
    public int selected = 0;
    public int xCount = 3;

    void OnGUI()
    {
        int before = GUIUtility.GetControlID(FocusType.Passive);
        GUI.SelectionGrid(new Rect(0, 200, 100, 20), 0, new string[0], 2);
        int after = GUIUtility.GetControlID(FocusType.Passive);
        if (Event.current.type == EventType.Layout && after != before + 1)
            ScriptLog.Add("the empty grid took an ID");
        int now = GUI.SelectionGrid(new Rect(0, 0, 300, 30), selected, new string[] { "A", "B", "C" }, xCount);
        if (now != selected)
            ScriptLog.Add("selected " + now);
        selected = now;
    }

    public void NoCellsPerRow() { xCount = 0; }

    // Cells, gaps and the nearest cell, through the grid's own helpers.
    public void Geometry()
    {
        const BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Static;
        GUIStyle first = new GUIStyle(), middle = new GUIStyle(), last = new GUIStyle();
        first.margin.right = 8;
        middle.margin.left = 2;
        middle.margin.right = 3;
        last.margin.left = 6;
        MethodInfo gaps = typeof(GUI).GetMethod("TotalRowGapWidth", flags);
        ScriptLog.Add("gaps " + gaps.Invoke(null, new object[] { 2, middle, first, middle, last }) + " " +
                      gaps.Invoke(null, new object[] { 4, middle, first, middle, last }));
        Rect[] cells = new Rect[] { new Rect(0, 0, 10, 10), new Rect(20, 0, 10, 10) };
        MethodInfo at = typeof(GUI).GetMethod("CellAtPoint", flags);
        ScriptLog.Add("nearest " + at.Invoke(null, new object[] { cells, new Vector2(16, 5), true }) + " " +
                      at.Invoke(null, new object[] { cells, new Vector2(16, 5), false }) + " " +
                      at.Invoke(null, new object[] { cells, new Vector2(3000, 5), true }) + " " +
                      at.Invoke(null, new object[] { cells, new Vector2(3200, 5), true }));
    }
}

// Two overlapping windows, (10, 10, 100, 100) draggable and (60, 60, 100, 100); logs which window's function
// sees a press, the drawing order and where a drag took the first window.
public class GUIWindowChecks : MonoBehaviour
{
    public bool second = true;
    public Rect firstRect = new Rect(10, 10, 100, 100);

    void OnGUI()
    {
        firstRect = GUI.Window(1, firstRect, Contents, "One");
        if (firstRect.x != 10 && Event.current.type == EventType.Repaint)
            ScriptLog.Add("at " + firstRect.x + "," + firstRect.y);
        if (second)
            GUI.Window(2, new Rect(60, 60, 100, 100), Contents, "Two");
    }

    void Contents(int id)
    {
        EventType type = Event.current.type;
        if (type == EventType.MouseDown)
            ScriptLog.Add("down in " + id);
        if (type == EventType.Repaint)
            ScriptLog.Add("draw " + id);
        if (id == 1)
            GUI.DragWindow();
    }

    public void DropSecond() { second = false; }
}
