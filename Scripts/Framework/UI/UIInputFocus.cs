using OxbelEngine;

// The keyboard focus: a text-entry control pressed (or given the focus by game code) gets the on-screen keyboard
// it asks for; every change of the typed text goes through the control, which may correct text and caret, and
// the done key commits and ends the focus. In the editor, where there is no on-screen keyboard, the characters
// typed on the computer's keyboard are edited into the text instead.
public partial class UIInputManager
{
    public void SetFocus(IUIObject target)
    {
        IKeyFocusable losing = focusedControl as IKeyFocusable;
        if (losing != null)
            losing.FocusLost();
        focusedControl = target;
        if (target != null)
        {
            IKeyFocusable taking = target as IKeyFocusable;
            keyboardText = taking != null ? taking.OpenTextInput(ref keyboardInfo) : null;
            if (keyboardText == null)
                keyboardText = "";
            if (!Application.isEditor)
                OpenKeyboard();
            caretIndex = keyboardInfo.insertionPoint;
            textBuilder.Length = 0;
            textBuilder.Append(keyboardText);
        }
        else if (keyboard != null)
            CloseKeyboard();
    }

    private void OpenKeyboard()
    {
        // A keyboard still open for the control before is replaced.
        if (keyboard != null)
            keyboard.active = false;
        keyboard = iPhoneKeyboard.Open(keyboardText, keyboardInfo.keyboardType, keyboardInfo.autoCorrect,
                                       keyboardInfo.multiline, keyboardInfo.secure, keyboardInfo.alert, "");
        keyboard.text = keyboardText;
    }

    private void CloseKeyboard()
    {
        keyboard.active = false;
        keyboard = null;
    }

    // Once a frame while a control has the focus. The done key is handled whether or not the text changed, and
    // the focus is checked again after the control saw the text: a single-line control that ends editing on a
    // line break commits and clears the focus itself, and then must not be committed again.
    private void PollKeyboard()
    {
        if (Application.isEditor)
        {
            PollTypedText();
            return;
        }
        if (keyboard == null)
            return;
        IUIObject control = focusedControl;
        IKeyFocusable focusable = control as IKeyFocusable;
        string text = keyboard.text ?? "";
        bool changed = text != keyboardText;
        bool done = keyboard.done;
        if (!changed && !done)
            return;
        if (changed)
        {
            keyboardText = text;
            if (focusable != null)
                keyboardText = focusable.ReceiveTextInput(keyboardText, ref caretIndex) ?? "";
            if (!ReferenceEquals(focusedControl, control))
                return;
        }
        if (done)
        {
            if (focusable != null)
                focusable.Commit();
            if (ReferenceEquals(focusedControl, control))
                SetFocus(null);
        }
        else if (keyboard != null)
            keyboard.text = keyboardText;
    }

    // The editor's stand-in for the on-screen keyboard; it never commits.
    private void PollTypedText()
    {
        string typed = Input.inputString;
        if (string.IsNullOrEmpty(typed))
            return;
        caretIndex = Mathf.Clamp(caretIndex, 0, keyboardText.Length);
        textBuilder.Length = 0;
        textBuilder.Append(keyboardText);
        foreach (char typedChar in typed)
        {
            if (typedChar == '\b')
            {
                if (caretIndex > 0)
                {
                    textBuilder.Remove(caretIndex - 1, 1);
                    --caretIndex;
                }
            }
            else
                textBuilder.Insert(caretIndex++, typedChar);
        }
        keyboardText = textBuilder.ToString();
        IKeyFocusable focusable = focusedControl as IKeyFocusable;
        if (focusable != null)
            keyboardText = focusable.ReceiveTextInput(keyboardText, ref caretIndex) ?? "";
    }
}
