using OxbelEngine;

// The settings every control offers: its label, settings copies, its state names and transitions for the
// editing tools, and data the game attaches.
public interface IUIControlSettings
{
    string Text { get; set; }
    void Copy(IUIObject source);
    // Only the settings the copy flags name (ControlCopyFlags).
    void Copy(IUIObject source, int flags);
    // Editing-tool rows of a state editor; the height used.
    int DrawStateEditorTop(Object target, bool expanded);
    int DrawStateEditorRow(int row);
    void SelectReceiver(Object target, IReceiverChooser chooser);
    string[] GetStateNames();
    // The transitions into that state; null past the last state.
    VuTransitionTable TransitionsFor(int state);
    VuTransitionTable[] Transitions { get; set; }
    object AttachedData { get; set; }
}

// Implemented by editing tools: picks the script that receives a control's action and the method called on it.
public interface IReceiverChooser
{
    MonoBehaviour ChooseReceiver(MonoBehaviour current, ref string methodName);
}

// What Copy (source, flags) copies between controls; combined by or.
public static class ControlCopyFlags
{
    public const int Appearance = 0x01;
    public const int Sounds = 0x02;
    public const int TextObject = 0x04;
    public const int AttachedData = 0x08;
    public const int State = 0x10;
    public const int Transitions = 0x20;
    public const int Invocation = 0x40;
    public const int ClassSettings = 0x80;
    public const int All = 0xFFFF;
}
