using System.Text;
using OxbelEngine;

// A button that tells which transition it started last.
public class ProbeButton : UIButton
{
    public string LastTransition
    {
        get { return activeTransition != null ? activeTransition.name : "none"; }
    }
}

// The receiver of the probe buttons: logs each call by name.
public class ButtonReceiver : MonoBehaviour
{
    public void Clicked()
    {
        ScriptLog.Add("clicked");
    }
}

// Buttons on probe objects, fed pointer records directly (ray casts and the input manager are the player's
// headless tests' part).
public static class ButtonProbe
{
    private static ProbeButton Button()
    {
        return (ProbeButton)ProbeScene.Find("button").GetComponent(typeof(ProbeButton));
    }

    // A 2 x 1 button whose receiver logs "clicked".
    public static string Make(bool repeatWhilePressed)
    {
        GameObject holder = ProbeScene.Make("button");
        ProbeButton button = (ProbeButton)holder.AddComponent(typeof(ProbeButton));
        button.SetSize(2, 1);
        button.receiverScript = (MonoBehaviour)holder.AddComponent(typeof(ButtonReceiver));
        button.receiverMethod = "Clicked";
        button.repeatWhilePressed = repeatWhilePressed;
        return "";
    }

    // Hands the button one record of that kind; "<state> <transition started last>".
    public static string Send(string kind, bool touch)
    {
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.eventKind = (POINTER_EVENT)System.Enum.Parse(typeof(POINTER_EVENT), kind);
        pointer.pointerKind = touch ? POINTER_KIND.TOUCH : POINTER_KIND.MOUSE;
        Button().HandleInput(pointer);
        return State();
    }

    public static string State()
    {
        return Button().State + " " + Button().LastTransition;
    }

    public static string Enable(bool enabled)
    {
        Button().SetEnabled(enabled);
        return State();
    }

    public static string NoListPastTheStates()
    {
        return (Button().TransitionsFor(4) == null) + " " + Button().TransitionsFor(3).transitions.Length;
    }

    // The box's size after each call: hide, hide, show.
    public static string HideTwiceShowOnce()
    {
        ProbeButton button = Button();
        BoxCollider box = (BoxCollider)button.collider;
        string sizes = Show.V(box.size);
        button.Hide(true);
        button.Hide(true);
        sizes += " " + Show.V(box.size);
        button.Hide(false);
        return sizes + " " + Show.V(box.size);
    }

    // The settings mirror of the button while editing: the label's depth is checked before the sprite's
    // settings, an edited text is set again through the button, and the sprite's settings come after.
    public static string Mirror()
    {
        ProbeButton button = Button();
        SpriteControlMirror mirror = new SpriteControlMirror();
        mirror.Mirror(button);
        StringBuilder text = new StringBuilder();
        text.Append("same ").Append(mirror.DidChange(button));
        button.spriteText = (SpriteText)ProbeScene.Make("button label").AddComponent(typeof(SpriteText));
        button.textDepth = -0.5F;
        button.drawLayer = 3;
        text.Append(" depth ").Append(mirror.DidChange(button)).Append(' ').Append(Show.F(button.spriteText.depthOffset));
        text.Append(' ').Append(button.drawLayer);
        mirror.Mirror(button);
        button.text = "Go";
        text.Append(" text ").Append(mirror.DidChange(button)).Append(' ').Append(button.Text);
        mirror.Mirror(button);
        text.Append(" again ").Append(mirror.DidChange(button));
        return text.ToString();
    }
}
