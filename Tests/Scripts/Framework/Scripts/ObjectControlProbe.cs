using System.Text;
using OxbelEngine;

// A sprite-less control with one state.
public class TestObjectControl : ObjectControlBase
{
    public VuTransitionTable[] tables = {new VuTransitionTable(new VuTransition[] {new VuTransition("Normal")})};

    public override VuTransitionTable[] Transitions
    {
        get { return tables; }
        set { tables = value; }
    }

    public override VuTransitionTable TransitionsFor(int state)
    {
        return state == 0 ? tables[0] : null;
    }

    public override string[] GetStateNames()
    {
        return new string[] {"Normal"};
    }
}

// A container that logs the records passed up to it.
public class LoggingGroup : TestGroup, IUIObject, IUIGroup
{
    public new void HandleInput(POINTER_INFO pointer)
    {
        ScriptLog.Add(name + " got " + pointer.eventKind + " forwarded " + pointer.forwarded);
    }
}

// Sprite-less controls on probe objects: "plain" (an added box) and "authored" (its own 3 x 3 x 3 box), both
// below the container "group".
public static class ObjectControlProbe
{
    private static TestObjectControl Control(string name)
    {
        return (TestObjectControl)ProbeScene.Find(name).GetComponent(typeof(TestObjectControl));
    }

    public static string Make()
    {
        GameObject group = ProbeScene.Make("group");
        group.AddComponent(typeof(LoggingGroup));
        GameObject plain = ProbeScene.Make("plain");
        plain.transform.parent = group.transform;
        plain.AddComponent(typeof(TestObjectControl));
        GameObject authored = ProbeScene.Make("authored");
        authored.transform.parent = group.transform;
        ((BoxCollider)authored.AddComponent(typeof(BoxCollider))).size = new Vector3(3, 3, 3);
        authored.AddComponent(typeof(TestObjectControl));
        foreach (string name in new string[] {"plain", "authored"})
        {
            Control(name).colliderIncludesText = true;
            Control(name).EnsureCollider();
            Control(name).RefitCollider();
        }
        return "";
    }

    // "<box size> <trigger>" of each control.
    public static string Boxes()
    {
        string boxes = "";
        foreach (string name in new string[] {"plain", "authored"})
        {
            BoxCollider box = (BoxCollider)Control(name).collider;
            boxes += name + " " + Show.V(box.size) + " " + box.isTrigger + " ";
        }
        return boxes.Trim();
    }

    // Hands "plain" a PRESS, before and after it accepted the group as its container.
    public static string PassUp()
    {
        TestObjectControl plain = Control("plain");
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.eventKind = POINTER_EVENT.PRESS;
        plain.HandleInput(pointer);
        string accepted = plain.AcceptContainer((IUIGroup)ProbeScene.Find("group").GetComponent(typeof(LoggingGroup))).ToString();
        plain.HandleInput(pointer);
        return accepted;
    }

    // "authored" copies "plain" with the flags: "<container set> <enabled> <box size>".
    public static string CopyFromPlain(int flags)
    {
        TestObjectControl authored = Control("authored");
        TestObjectControl plain = Control("plain");
        plain.SetEnabled(false);
        authored.Copy(plain, flags);
        return (authored.GetContainer() != null) + " " + authored.IsEnabled() + " " +
               Show.V(((BoxCollider)authored.collider).size);
    }

    // The label snapshot of "plain" while editing: nothing changed; an edited text is set again through the
    // control; an edited depth reaches the label; nothing changed after the capture that follows.
    public static string Snapshot()
    {
        TestObjectControl control = Control("plain");
        ControlTextSnapshot snapshot = new ControlTextSnapshot();
        snapshot.Capture(control);
        StringBuilder text = new StringBuilder();
        text.Append("same ").Append(snapshot.ApplyChanges(control));
        control.text = "Go";
        text.Append(" text ").Append(snapshot.ApplyChanges(control)).Append(' ').Append(control.Text);
        snapshot.Capture(control);
        control.spriteText = (SpriteText)ProbeScene.Make("plain label").AddComponent(typeof(SpriteText));
        control.textDepth = -0.5F;
        text.Append(" depth ").Append(snapshot.ApplyChanges(control)).Append(' ').Append(Show.F(control.spriteText.depthOffset));
        snapshot.Capture(control);
        text.Append(" again ").Append(snapshot.ApplyChanges(control));
        return text.ToString();
    }
}
