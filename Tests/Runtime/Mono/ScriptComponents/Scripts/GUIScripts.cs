using OxbelEngine;

// A menu of a label, a button and a toggle; logs what the controls report.
public class GUIMenuPanel : MonoBehaviour
{
    public bool sound;

    void OnGUI()
    {
        GUI.Label(new Rect(10, 10, 100, 20), "Menu");
        GUI.Box(new Rect(5, 35, 110, 90), "");
        if (GUI.Button(new Rect(10, 40, 100, 30), "Start"))
            ScriptLog.Add("Start clicked");
        bool toggled = GUI.Toggle(new Rect(10, 80, 100, 30), sound, "Sound");
        if (toggled != sound)
        {
            sound = toggled;
            ScriptLog.Add("sound " + sound + " changed " + GUI.changed);
        }
    }
}

// Two controls with an optional third after them; logs the two IDs of every layout pass.
public class GUIIDRecorder : MonoBehaviour
{
    public bool insert;

    void OnGUI()
    {
        int a = GUIUtility.GetControlID(11, FocusType.Native);
        int b = GUIUtility.GetControlID(12, FocusType.Native);
        if (insert)
            GUIUtility.GetControlID(99, FocusType.Native);
        if (Event.current.type == EventType.Layout)
            ScriptLog.Add("ids " + a + " " + b);
    }

    public void Insert() { insert = true; }
}

// Three focusable controls A, B and C; the keyboard starts on B; logs which has it on every layout pass.
public class GUIFocusChain : MonoBehaviour
{
    int m_A, m_B, m_C;
    bool m_Focused;

    void OnGUI()
    {
        m_A = GUIUtility.GetControlID(FocusType.Keyboard);
        m_B = GUIUtility.GetControlID(FocusType.Keyboard);
        m_C = GUIUtility.GetControlID(FocusType.Keyboard);
        if (!m_Focused)
        {
            GUIUtility.keyboardControl = m_B;
            m_Focused = true;
        }
        if (Event.current.type == EventType.Layout)
        {
            int k = GUIUtility.keyboardControl;
            ScriptLog.Add("focus " + (k == m_A ? "A" : k == m_B ? "B" : k == m_C ? "C" : "none"));
        }
    }

    public void FocusB() { m_Focused = false; }
}

// Leaves its GUI at once, also wrapped as an inner exception.
public class GUILeaver : MonoBehaviour
{
    public bool wrap;

    void OnGUI()
    {
        ScriptLog.Add("leaving");
        if (wrap)
            throw new System.Reflection.TargetInvocationException(new GUIExitException());
        GUIUtility.ExitGUI();
    }

    public void Wrap() { wrap = true; }
}

// Checks of the managed GUI types that need no GUI pass.
public class GUITypeChecks : MonoBehaviour
{
    public void KeyEvents()
    {
        Event e = Event.KeyboardEvent("^a");
        ScriptLog.Add("^a " + (int)e.modifiers + " " + (int)e.keyCode + " " + (int)e.character);
        Event tab = Event.KeyboardEvent("#tab");
        ScriptLog.Add("#tab " + (int)tab.modifiers + " " + (int)tab.keyCode);
        Event up = Event.KeyboardEvent("up");
        ScriptLog.Add("up " + (int)up.modifiers + " " + (int)up.keyCode);
    }

    public void Edges()
    {
        RectEdges edges = new RectEdges(1, 2, 3, 4);
        Rect added = edges.Add(new Rect(10, 10, 20, 20));
        Rect removed = edges.Remove(added);
        ScriptLog.Add("add " + added.x + " " + added.y + " " + added.width + " " + added.height);
        ScriptLog.Add("remove " + removed.x + " " + removed.y + " " + removed.width + " " + removed.height);
    }

    public void Editor()
    {
        TextFieldEditor editor = new TextFieldEditor();
        editor.content.text = "ab cd";
        ScriptLog.Add("next " + editor.FindStartOfNextWord(0) + " previous " + editor.FindEndOfPreviousWord(5));
        editor.cursorIndex = editor.selectIndex = 0;
        ScriptLog.Add("backspace " + editor.Backspace());
        editor.cursorIndex = editor.selectIndex = 5;
        editor.MoveRight();
        int beyond = editor.cursorIndex;
        editor.ClampPos();
        ScriptLog.Add("right " + beyond + " clamped " + editor.cursorIndex);
        editor.SelectAll();
        editor.isPasswordField = true;
        GUIUtility.systemCopyBuffer = "kept";
        editor.Copy();
        ScriptLog.Add("cut " + editor.Cut() + " buffer " + GUIUtility.systemCopyBuffer);
        editor.isPasswordField = false;
        editor.cursorIndex = 0;
        editor.selectIndex = 2;
        editor.Copy();
        editor.cursorIndex = editor.selectIndex = 5;
        editor.Paste();
        ScriptLog.Add("pasted " + editor.content.text);
        ScriptLog.Add("key " + editor.HandleKeyEvent(Event.KeyboardEvent("^a")) + " " + editor.cursorIndex + "-" + editor.selectIndex);
    }

    public void Styles()
    {
        GUISkin skin = new GUISkin();
        GUIStyle custom = new GUIStyle();
        custom.name = "Fancy";
        skin.customStyles = new GUIStyle[] { custom };
        ScriptLog.Add("find " + (skin.FindStyle("fancy") == custom) + " " + (skin.FindStyle("BUTTON") == skin.button));
        ScriptLog.Add("flash " + new GUISettings().cursorFlashSpeed);
    }
}
