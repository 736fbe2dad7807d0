using System.Collections.Generic;
using System.Reflection;
using System.Text;
using OxbelEngine;

// The control variants on probe objects, fed pointer records directly: cycle buttons, radio buttons and tabs,
// navigation buttons, the object button, the fill bar, the slider and its knob. Results are short texts of
// states and the transition each control started last.
public static class VariantProbe
{
    private static Component Control(string objectName, System.Type type)
    {
        GameObject holder = ProbeScene.Find(objectName);
        return holder != null ? holder.GetComponent(type) : null;
    }

    // The transition the control started last, read from its protected field; "none" without one.
    public static string LastTransition(object control)
    {
        for (System.Type type = control.GetType(); type != null; type = type.BaseType)
        {
            FieldInfo field = type.GetField("activeTransition", BindingFlags.NonPublic | BindingFlags.Instance |
                                                                    BindingFlags.DeclaredOnly);
            if (field == null)
                continue;
            VuTransition transition = (VuTransition)field.GetValue(control);
            return transition != null ? transition.name : "none";
        }
        return "none";
    }

    public static POINTER_INFO Record(string kind)
    {
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.eventKind = (POINTER_EVENT)System.Enum.Parse(typeof(POINTER_EVENT), kind);
        pointer.pointerKind = POINTER_KIND.TOUCH;
        return pointer;
    }

    private static MonoBehaviour Receiver(GameObject holder)
    {
        return (MonoBehaviour)holder.AddComponent(typeof(ButtonReceiver));
    }

    // --- Cycle buttons ("sprite" or "object"), with the state names given (comma-separated; empty: defaults).

    public static string MakeCycle(string kind, string names)
    {
        GameObject holder = ProbeScene.Make("cycle");
        string[] stateNames = names.Length > 0 ? names.Split(',') : null;
        if (kind == "sprite")
        {
            UICycleButton button = (UICycleButton)holder.AddComponent(typeof(UICycleButton));
            button.SetSize(2, 1);
            button.receiverScript = Receiver(holder);
            button.receiverMethod = "Clicked";
            if (stateNames != null)
            {
                SpriteAnimationDef[] defs = new SpriteAnimationDef[stateNames.Length];
                for (int i = 0; i < defs.Length; ++i)
                    defs[i] = new SpriteAnimationDef(stateNames[i]);
                button.ReplaceAnimations(defs);
                button.transitions = IntoTables(stateNames);
            }
        }
        else
        {
            UIObjectCycleButton button = (UIObjectCycleButton)holder.AddComponent(typeof(UIObjectCycleButton));
            button.receiverScript = Receiver(holder);
            button.receiverMethod = "Clicked";
            if (stateNames != null)
            {
                button.stateNames = stateNames;
                button.transitions = IntoTables(stateNames);
            }
        }
        return "";
    }

    private static VuTransitionTable[] IntoTables(string[] stateNames)
    {
        VuTransitionTable[] tables = new VuTransitionTable[stateNames.Length];
        for (int i = 0; i < tables.Length; ++i)
            tables[i] = new VuTransitionTable(new VuTransition[] {new VuTransition("Into " + stateNames[i])});
        return tables;
    }

    // "<state index> <transition started last>" after the call: "send" a record kind, "set" an index,
    // "setName" a name, "enable" True/False, "invokeOn" an event kind.
    public static string Cycle(string call, string argument)
    {
        UICycleButton sprite = (UICycleButton)Control("cycle", typeof(UICycleButton));
        UIObjectCycleButton plain = (UIObjectCycleButton)Control("cycle", typeof(UIObjectCycleButton));
        IUIObject control = sprite != null ? (IUIObject)sprite : plain;
        switch (call)
        {
        case "send":
            control.HandleInput(Record(argument));
            break;
        case "set":
            if (sprite != null)
                sprite.SetCycleState(int.Parse(argument));
            else
                plain.SetCycleState(int.Parse(argument));
            break;
        case "setName":
            if (sprite != null)
                sprite.SetCycleState(argument);
            else
                plain.SetCycleState(argument);
            break;
        case "enable":
            control.SetEnabled(bool.Parse(argument));
            break;
        case "invokeOn":
            POINTER_EVENT kind = (POINTER_EVENT)System.Enum.Parse(typeof(POINTER_EVENT), argument);
            if (sprite != null)
                sprite.invokeOn = kind;
            else
                plain.invokeOn = kind;
            break;
        }
        int state = sprite != null ? sprite.StateIndex : plain.StateIndex;
        return state + " " + LastTransition(control);
    }

    // --- Radio buttons: r0, r1, r2 below "row", r3 below "other", and an object radio button o0 below "row".
    // kind "sprite" or "object" for the r buttons.

    public static string MakeRadios(string kind)
    {
        GameObject row = ProbeScene.Make("row");
        GameObject other = ProbeScene.Make("other");
        for (int i = 0; i < 4; ++i)
        {
            GameObject holder = ProbeScene.Make("r" + i);
            holder.transform.parent = (i < 3 ? row : other).transform;
            AddRadio(holder, kind, i == 0);
        }
        GameObject mixed = ProbeScene.Make("o0");
        mixed.transform.parent = row.transform;
        AddRadio(mixed, kind == "sprite" ? "object" : "sprite", true);
        return "";
    }

    private static void AddRadio(GameObject holder, string kind, bool on)
    {
        if (kind == "sprite")
        {
            UIRadioButton radio = (UIRadioButton)holder.AddComponent(typeof(UIRadioButton));
            radio.SetSize(1, 1);
            radio.defaultValue = on;
            radio.Value = on;
        }
        else
        {
            UIObjectRadioButton radio = (UIObjectRadioButton)holder.AddComponent(typeof(UIObjectRadioButton));
            radio.defaultValue = on;
            radio.Value = on;
        }
    }

    private static string RadioState(string objectName)
    {
        UIRadioButton sprite = (UIRadioButton)Control(objectName, typeof(UIRadioButton));
        if (sprite != null)
            return objectName + " " + sprite.State + " " + LastTransition(sprite);
        UIObjectRadioButton plain = (UIObjectRadioButton)Control(objectName, typeof(UIObjectRadioButton));
        return objectName + " " + plain.State + " " + LastTransition(plain);
    }

    // The record goes to the named radio button; then every button's "<name> <state> <transition>".
    public static string Radio(string objectName, string kind)
    {
        IUIObject control = (IUIObject)Control(objectName, typeof(UIRadioButton)) ??
                            (IUIObject)Control(objectName, typeof(UIObjectRadioButton));
        if (kind == "disable" || kind == "enable")
            control.SetEnabled(kind == "enable");
        else
            control.HandleInput(Record(kind));
        return RadioState("r0") + "|" + RadioState("r1") + "|" + RadioState("r2") + "|" + RadioState("r3") + "|" +
               RadioState("o0");
    }

    private static int GroupCount(System.Type type)
    {
        FieldInfo field = type.GetField("s_Groups", BindingFlags.NonPublic | BindingFlags.Static);
        return ((List<RadioGroup>)field.GetValue(null)).Count;
    }

    // A button moved out of its parent keeps that parent's group; once the parent is destroyed, a button at
    // the root still gets a group of its own. "<groups before> <groups after> <shares the stale group>".
    public static string StaleGroup()
    {
        int before = GroupCount(typeof(UIObjectRadioButton));
        GameObject parent = ProbeScene.Make("stale parent");
        GameObject moved = ProbeScene.Make("moved");
        moved.transform.parent = parent.transform;
        UIObjectRadioButton first = (UIObjectRadioButton)moved.AddComponent(typeof(UIObjectRadioButton));
        moved.transform.parent = null;
        Object.DestroyImmediate(parent);
        GameObject root = ProbeScene.Make("root");
        UIObjectRadioButton second = (UIObjectRadioButton)root.AddComponent(typeof(UIObjectRadioButton));
        bool shared = first.Group == second.Group;
        Object.DestroyImmediate(moved);
        Object.DestroyImmediate(root);
        return before + " " + GroupCount(typeof(UIObjectRadioButton)) + " " + shared;
    }

    // A tab with a toggled panel that it does not show at start, and no navigator: "<panel log> <state>" per tap.
    public static string MakeTab()
    {
        GameObject panelHolder = ProbeScene.Make("tab panel");
        ModeLogPanel panel = (ModeLogPanel)panelHolder.AddComponent(typeof(ModeLogPanel));
        GameObject holder = ProbeScene.Make("tab");
        UIPanelRadioButton tab = (UIPanelRadioButton)holder.AddComponent(typeof(UIPanelRadioButton));
        tab.SetSize(1, 1);
        tab.panel = panel;
        tab.togglePanel = true;
        tab.showPanelOnStart = false;
        return "";
    }

    public static string TapTab()
    {
        UIPanelRadioButton tab = (UIPanelRadioButton)Control("tab", typeof(UIPanelRadioButton));
        tab.HandleInput(Record("TAP"));
        return tab.State + " " + tab.Value;
    }

    // --- Navigation buttons below the probe navigator "nav" (NavigatorProbe.Make).

    public static string MakeNavButton(string action, string panelName)
    {
        GameObject holder = ProbeScene.Make("nav button");
        UIPanelNavButton button = (UIPanelNavButton)holder.AddComponent(typeof(UIPanelNavButton));
        button.SetSize(1, 1);
        button.navAction = (UIPanelNavButton.NAV_ACTION)System.Enum.Parse(typeof(UIPanelNavButton.NAV_ACTION), action);
        button.panelName = panelName;
        return "";
    }

    // One tap; "<current panel>".
    public static string TapNavButton()
    {
        ((IUIObject)Control("nav button", typeof(UIPanelNavButton))).HandleInput(Record("TAP"));
        UIPanelBase current = UIPanelNavigator.instance.CurrentPanel;
        return current != null ? current.name : "none";
    }

    // --- The object button.

    public static string MakeObjectButton()
    {
        GameObject holder = ProbeScene.Make("object button");
        UIObjectButton button = (UIObjectButton)holder.AddComponent(typeof(UIObjectButton));
        button.receiverScript = Receiver(holder);
        button.receiverMethod = "Clicked";
        return "";
    }

    // "send <kind>" or "enable <bool>"; then "<state> <transition>".
    public static string ObjectButton(string call, string argument)
    {
        UIObjectButton button = (UIObjectButton)Control("object button", typeof(UIObjectButton));
        if (call == "send")
            button.HandleInput(Record(argument));
        else
            button.SetEnabled(bool.Parse(argument));
        return button.State + " " + LastTransition(button);
    }

    // --- The ray trigger button in repeat mode: the ray state after each record of a press.

    public static string RayTrigger()
    {
        GameObject manager = ProbeScene.Make("ray input");
        manager.AddComponent(typeof(UIInputManager));
        GameObject holder = ProbeScene.Make("ray button");
        UIRayTriggerButton button = (UIRayTriggerButton)holder.AddComponent(typeof(UIRayTriggerButton));
        button.SetSize(1, 1);
        button.repeatWhilePressed = true;
        StringBuilder states = new StringBuilder();
        foreach (string kind in new string[] {"PRESS", "DRAG", "DRAG", "TAP"})
        {
            button.HandleInput(Record(kind));
            states.Append(UIInputManager.instance.RayState);
        }
        button.repeatWhilePressed = false;
        UIInputManager.instance.RayState = 0;
        button.HandleInput(Record("PRESS"));
        states.Append(" ").Append(UIInputManager.instance.RayState);
        button.HandleInput(Record("TAP"));
        return states.Append(UIInputManager.instance.RayState).ToString();
    }

    // --- The load-level button with a loading panel that has no navigator: a warning and nothing loaded.

    public static string LoadWithoutNavigator()
    {
        GameObject panelHolder = ProbeScene.Make("loading panel");
        ModeLogPanel panel = (ModeLogPanel)panelHolder.AddComponent(typeof(ModeLogPanel));
        GameObject holder = ProbeScene.Make("load button");
        UILoadLevelButton button = (UILoadLevelButton)holder.AddComponent(typeof(UILoadLevelButton));
        button.SetSize(1, 1);
        button.levelName = "nowhere";
        button.loadScreenPanel = panel;
        button.HandleInput(Record("TAP"));
        return "";
    }

    // --- The web-link button: "web link", opening its address half a second after it fires.

    public static string MakeWebLink()
    {
        UIWebLinkButton button = (UIWebLinkButton)ProbeScene.Make("web link").AddComponent(typeof(UIWebLinkButton));
        button.SetSize(1, 1);
        button.url = "https://example.invalid/news";
        button.invokeDelay = 0.5F;
        return "";
    }

    // Feeds one record to the button, enabled or not, shown or hidden; answers the reachability the link sees.
    public static string SendToWebLink(string kind, bool enabled, bool hidden)
    {
        UIWebLinkButton button = (UIWebLinkButton)Control("web link", typeof(UIWebLinkButton));
        button.SetEnabled(enabled);
        button.Hide(hidden);
        button.HandleInput(Record(kind));
        button.SetEnabled(true);
        button.Hide(false);
        return iPhoneSettings.internetReachability.ToString();
    }

    // The address travels with a copy of the button's own settings only, and only from another web-link button.
    public static string CopyWebLinks()
    {
        UIWebLinkButton source = UIWebLinkButton.Create("link source", Vector3.zero);
        source.url = "https://example.invalid/a";
        UIWebLinkButton whole = UIWebLinkButton.Create("link whole", new Vector3(1, 2, 3));
        whole.Copy(source);
        UIWebLinkButton stateOnly = UIWebLinkButton.Create("link state", Vector3.zero);
        stateOnly.Copy((SpriteRoot)source, ControlCopyFlags.All & ~ControlCopyFlags.ClassSettings);
        UIButton plain = (UIButton)ProbeScene.Make("plain").AddComponent(typeof(UIButton));
        UIWebLinkButton fromPlain = UIWebLinkButton.Create("link plain", Vector3.zero);
        fromPlain.url = "kept";
        fromPlain.Copy(plain);
        string text = whole.url + " " + (stateOnly.url == null) + " " + fromPlain.url + " " + whole.name +
                      Show.V(whole.transform.position);
        foreach (UIWebLinkButton made in new UIWebLinkButton[] {source, whole, stateOnly, fromPlain})
            Object.DestroyImmediate(made.gameObject);
        return text;
    }

    // --- The fill bar: a 4 x 1 bar; "<value> <filled width> <empty width>" after the value is set.

    public static string MakeFillBar(float valueBeforeStart)
    {
        GameObject holder = ProbeScene.Make("fill");
        UIFillBar bar = (UIFillBar)holder.AddComponent(typeof(UIFillBar));
        bar.SetSize(4, 1);
        bar.Value = valueBeforeStart;
        return "";
    }

    private static float Width(SpriteRoot sprite)
    {
        if (sprite == null)
            return -1;
        return sprite.GetVertexBottomRight().x - sprite.GetVertexTopLeft().x;
    }

    public static string Fill(float value, bool set)
    {
        UIFillBar bar = (UIFillBar)Control("fill", typeof(UIFillBar));
        if (set)
            bar.Value = value;
        return Show.F(bar.Value) + " " + Show.F(Width(bar)) + " " + Show.F(Width(bar.Remainder));
    }

    // --- The slider: a 10 x 1 bar (anchored middle left) with knobs 1 from each end; the change listener logs.

    public static string MakeSlider(float width, float inset)
    {
        GameObject holder = ProbeScene.Make("slider");
        UISliderBar bar = (UISliderBar)holder.AddComponent(typeof(UISliderBar));
        bar.SetAnchor(SpriteRoot.SpriteAnchor.MiddleLeft);
        bar.SetSize(width, 1);
        bar.knobInset = inset;
        bar.knobSize = new Vector2(1, 1);
        bar.SetChangeHandler(delegate(IUIObject control) { ScriptLog.Add("slider " + Show.F(bar.Value)); });
        return "";
    }

    // "value <v>" sets the value from code; "grab" takes the knob where it is; "finger <x>" drags the finger to x
    // (the bar's local space); "knob <v>" sets the knob's own value. Then "<bar value> <knob value> <knob x> <filled width>".
    public static string Slider(string call, float argument)
    {
        UISliderBar bar = (UISliderBar)Control("slider", typeof(UISliderBar));
        SliderKnob knob = bar.Knob;
        if (call == "value")
            bar.Value = argument;
        else if (call == "knob")
            knob.SetValue(argument);
        else if (call == "grab")
            knob.Grab(knob.transform.localPosition);
        else if (call == "finger")
            knob.Drag(new Vector3(argument, 0, 0));
        return Show.F(bar.Value) + " " + Show.F(knob.GetValue()) + " " + Show.F(knob.transform.localPosition.x) + " " +
               Show.F(Width(bar));
    }

    // A knob of its own: no owner and a track of length 0. "<value> <x after a drag>".
    public static string LoneKnob()
    {
        GameObject holder = ProbeScene.Make("lone knob");
        SliderKnob knob = (SliderKnob)holder.AddComponent(typeof(SliderKnob));
        string value = Show.F(knob.GetValue());
        knob.SetTrackLength(2);
        knob.Drag(new Vector3(1, 0, 0));
        return value + " " + Show.F(knob.transform.localPosition.x);
    }
}
