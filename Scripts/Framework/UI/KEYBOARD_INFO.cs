// The on-screen keyboard a control asks for when it takes the keyboard focus.
public struct KEYBOARD_INFO
{
    // The engine's keyboard type, passed through unchanged.
    public int keyboardType;
    public bool autoCorrect;
    public bool multiline;
    public bool secure;
    public bool alert;
    // The caret index at which typing starts.
    public int insertionPoint;
}
