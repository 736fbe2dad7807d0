using OxbelEngine;

// Panels on probe objects: bringing in, dismissing, locking, layers, containers and children.
public static class PanelProbe
{
    private static TestPanel Panel(string name)
    {
        return (TestPanel)ProbeScene.Find(name).GetComponent(typeof(TestPanel));
    }

    private static GameObject Child(string name, GameObject parent)
    {
        GameObject child = ProbeScene.Make(name);
        child.transform.parent = parent.transform;
        return child;
    }

    // An input manager, and a panel "menu" with a control "button" (and its sprite "icon") below it.
    public static string MakeMenu(bool toggleActive)
    {
        ProbeScene.Make("input").AddComponent(typeof(UIInputManager));
        GameObject menu = ProbeScene.Make("menu");
        TestPanel panel = (TestPanel)menu.AddComponent(typeof(TestPanel));
        panel.toggleActive = toggleActive;
        panel.lockInput = new bool[] {true, true, true, true};
        GameObject button = Child("button", menu);
        button.AddComponent(typeof(TestControl));
        Child("icon", button).AddComponent(typeof(PumpTestSprite));
        return "";
    }

    public static string Play(string panel, int mode)
    {
        Panel(panel).PlayTransition(mode);
        return State(panel);
    }

    public static string PlayNamed(string panel, string transition)
    {
        Panel(panel).PlayTransition(transition);
        return State(panel);
    }

    // Whether input is locked, whether the panel's object is active, and where it stands on x.
    public static string State(string panel)
    {
        GameObject menu = ProbeScene.Find(panel);
        return "locked " + UIInputManager.instance.IsInputLocked + " active " + menu.active + " x " +
               Show.F(menu.transform.localPosition.x);
    }

    // Destroys the panel's object; whether input is still locked.
    public static string DestroyPanel(string panel)
    {
        Object.DestroyImmediate(ProbeScene.Find(panel));
        return UIInputManager.instance.IsInputLocked.ToString();
    }

    public static string Unlock()
    {
        UIInputManager.instance.UnlockInput();
        UIInputManager.instance.UnlockInput();
        return UIInputManager.instance.IsInputLocked.ToString();
    }

    // A one-shot completion callback that logs the panel and the transition.
    public static string Notify(string panel)
    {
        Panel(panel).SetCompletionCallback(delegate(UIPanelBase done, VuTransition transition) {
            ScriptLog.Add("completed " + done.name + " " + transition.name);
        });
        return "";
    }

    // Children registered as subjects, and the subjects of each transition.
    public static string Subjects(string panel)
    {
        TestPanel menu = Panel(panel);
        menu.Start();
        return menu.ChildCount + " children " + menu.SubjectCount + " subjects " +
               menu.GetTransitions().transitions[0].ExtraSubjects.Count + " extra " +
               (menu.GetTransitions().transitions[0].PrimarySubject == menu.gameObject);
    }

    // Panel "ui" on the input manager's layer 5 over a control with a child and a sub-panel, and a panel "plain"
    // on layer 0 over a control; each object's layer after both panels start.
    public static string Layers()
    {
        if (UIInputManager.instance == null)
            ProbeScene.Make("input").AddComponent(typeof(UIInputManager));
        UIInputManager.instance.gameObject.layer = 5;
        GameObject ui = ProbeScene.Make("ui");
        ui.layer = 5;
        ui.AddComponent(typeof(TestPanel));
        GameObject control = Child("control", ui);
        control.AddComponent(typeof(TestControl));
        GameObject label = Child("label", control);
        GameObject sub = Child("sub", ui);
        sub.AddComponent(typeof(TestPanel));
        GameObject plain = ProbeScene.Make("plain");
        plain.AddComponent(typeof(TestPanel));
        GameObject other = Child("other", plain);
        other.AddComponent(typeof(TestControl));
        Panel("ui").Start();
        Panel("plain").Start();
        return control.layer + " " + label.layer + " " + sub.layer + " " + other.layer;
    }

    // Panel "outer" over a container control "group" with panel "behind" below it, and panel "inner" directly
    // below; the containers the inner panels accept, and where inner's input goes.
    public static string Containers()
    {
        GameObject outer = ProbeScene.Make("outer");
        TestPanel outerPanel = (TestPanel)outer.AddComponent(typeof(TestPanel));
        GameObject group = Child("group", outer);
        group.AddComponent(typeof(TestGroup));
        Child("behind", group).AddComponent(typeof(TestPanel));
        Child("inner", outer).AddComponent(typeof(TestPanel));
        outerPanel.Start();
        TestGroup top = (TestGroup)ProbeScene.Make("top").AddComponent(typeof(TestGroup));
        outerPanel.SetContainer(top);
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.eventKind = POINTER_EVENT.TAP;
        Panel("inner").HandleInput(pointer);
        return "behind " + (Panel("behind").GetContainer() == null) + " inner " +
               ReferenceEquals(Panel("inner").GetContainer(), outerPanel);
    }

    // Adopting and releasing a control and a panel.
    public static string AdoptRelease()
    {
        TestPanel panel = (TestPanel)ProbeScene.Make("host").AddComponent(typeof(TestPanel));
        panel.Start();
        GameObject control = ProbeScene.Make("adopted");
        TestControl adopted = (TestControl)control.AddComponent(typeof(TestControl));
        GameObject sub = ProbeScene.Make("adopted panel");
        TestPanel subPanel = (TestPanel)sub.AddComponent(typeof(TestPanel));
        panel.AdoptAndParentChild(control);
        panel.AdoptChild(sub);
        string adoptedState = panel.ChildCount + " " + panel.SubjectCount + " " +
                              ReferenceEquals(adopted.GetContainer(), panel) + " " +
                              ReferenceEquals(subPanel.GetContainer(), panel) + " " +
                              (control.transform.parent == panel.transform);
        panel.ReleaseChild(control);
        panel.ReleaseChild(sub);
        return adoptedState + " | " + panel.ChildCount + " " + panel.SubjectCount + " " +
               (adopted.GetContainer() == null) + " " + (subPanel.GetContainer() == null);
    }

    // A panel kind without a table and a transition index past the four.
    public static string Faults()
    {
        TestPanel bare = (TestPanel)ProbeScene.Make("bare").AddComponent(typeof(TestPanel));
        bare.withoutTable = true;
        bare.PlayTransition(0);
        bare.PlayTransition("In");
        TestPanel full = (TestPanel)ProbeScene.Make("full").AddComponent(typeof(TestPanel));
        full.PlayTransition(7);
        full.PlayTransition(-1);
        full.PlayTransition("nothing");
        return (bare.ListTransitionNames() == null) + " " + string.Join(",", full.ListTransitionNames()) + " " +
               VuAnimationPump.RunningCount;
    }

    // The pointer record's copies and reset.
    public static string PointerRecords()
    {
        TestControl owner = (TestControl)ProbeScene.Make("owner").AddComponent(typeof(TestControl));
        POINTER_INFO source = new POINTER_INFO();
        source.pointerId = 3;
        source.pressSerial = 9;
        source.eventKind = POINTER_EVENT.DRAG;
        source.position = new Vector3(5, 6, 0);
        source.forwarded = true;
        source.rayLength = 40;
        POINTER_INFO target = new POINTER_INFO();
        target.owner = owner;
        target.pointerId = 1;
        target.rayLength = 7;
        target.CopyState(source);
        string copiedState = target.pointerId + " " + target.pressSerial + " " + target.eventKind + " " +
                             Show.V(target.position) + " " + (target.owner == owner) + " " + target.rayLength;
        POINTER_INFO copy = new POINTER_INFO();
        copy.Copy(source);
        copy.Reset(12);
        return copiedState + " | " + copy.forwarded + " " + copy.pointerId + " " + copy.pressSerial + " " +
               copy.eventKind + " " + copy.tapCandidate + " " + Show.V(copy.position) + " " + copy.rayLength;
    }
}
