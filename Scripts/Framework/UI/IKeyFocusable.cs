// A text-entry control: the UI input manager feeds it the on-screen keyboard's text while it has the focus.
public interface IKeyFocusable
{
    // The focus moved away.
    void FocusLost();
    // The typed text changed; the control may correct it and the caret, and returns the text to show.
    string ReceiveTextInput(string text, ref int insertionPoint);
    // The control takes the focus: it fills the keyboard settings and returns its current text.
    string OpenTextInput(ref KEYBOARD_INFO keyboard);
    // The user finished typing.
    void Commit();
    void SetCommitListener(KeyFocusCommitListener listener);
    string Content { get; }
}
