using OxbelEngine;

// A panel that only logs the transitions it is asked to play: "<panel> <mode>".
public class ModeLogPanel : UIPanelBase
{
    private VuTransitionTable m_Table = new VuTransitionTable(new VuTransition[] {
        new VuTransition("a"), new VuTransition("b"), new VuTransition("c"), new VuTransition("d")});

    public override VuTransitionTable GetTransitions()
    {
        return m_Table;
    }

    public override void PlayTransition(int mode)
    {
        ScriptLog.Add(name + " " + mode);
    }
}

// A navigator whose history can be counted.
public class CountingNavigator : UIPanelNavigator
{
    public int HistoryCount
    {
        get { return history.Count; }
    }

    public int PanelCount
    {
        get { return panels.Count; }
    }
}

// A navigator "nav" over mode-logging panels p0, p1, ... (index = number), run through the navigator's calls.
public static class NavigatorProbe
{
    private static CountingNavigator Navigator()
    {
        return (CountingNavigator)ProbeScene.Find("nav").GetComponent(typeof(CountingNavigator));
    }

    // The panels below the navigator, and one more panel "inner" below p0, which p0 contains.
    public static string Make(int count, bool wrap, bool allowNone)
    {
        GameObject holder = ProbeScene.Make("nav");
        CountingNavigator navigator = (CountingNavigator)holder.AddComponent(typeof(CountingNavigator));
        navigator.wrap = wrap;
        navigator.allowNone = allowNone;
        for (int i = 0; i < count; ++i)
        {
            GameObject panelHolder = ProbeScene.Make("p" + i);
            panelHolder.transform.parent = holder.transform;
            ((ModeLogPanel)panelHolder.AddComponent(typeof(ModeLogPanel))).index = i;
        }
        GameObject inner = ProbeScene.Make("inner");
        inner.transform.parent = ProbeScene.Find("p0").transform;
        inner.AddComponent(typeof(ModeLogPanel));
        return "";
    }

    // "<what the panels logged> -> <current panel> <answer>"
    public static string Call(string call, string argument)
    {
        UIPanelNavigator navigator = Navigator();
        string answer = "";
        switch (call)
        {
        case "BringIn":
            navigator.BringIn(int.Parse(argument));
            break;
        case "BringInByName":
            navigator.BringInByName(argument);
            break;
        case "MoveForward":
            answer = navigator.MoveForward().ToString();
            break;
        case "MoveBack":
            answer = navigator.MoveBack().ToString();
            break;
        case "DismissCurrent":
            navigator.DismissCurrent();
            break;
        }
        UIPanelBase current = navigator.CurrentPanel;
        return ScriptLog.Drain() + " -> " + (current != null ? current.name : "none") + (answer.Length > 0 ? " " + answer : "");
    }

    public static string Cleanup()
    {
        ProbeScene.Clear();
        return "";
    }

    public static string Counts()
    {
        return "panels " + Navigator().PanelCount + " history " + Navigator().HistoryCount + " instance " +
               (UIPanelNavigator.instance == Navigator());
    }
}
