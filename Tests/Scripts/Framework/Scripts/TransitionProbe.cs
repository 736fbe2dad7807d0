using System.Collections.Generic;
using System.Text;
using OxbelEngine;

// Builds and plays transitions on probe objects; every transition logs "<name> ended" when it ends.
public static class TransitionProbe
{
    private static Dictionary<string, VuTransition> s_Transitions = new Dictionary<string, VuTransition>();

    public static string Cleanup()
    {
        s_Transitions.Clear();
        return "";
    }

    private static VuTransition Make(string name, GameObject primary)
    {
        VuTransition transition = new VuTransition(name);
        transition.PrimarySubject = primary;
        transition.AddEndListener(delegate(VuTransition ended) { ScriptLog.Add(ended.name + " ended"); });
        s_Transitions[name] = transition;
        return transition;
    }

    private static ElementParams Element(VuTransition transition, VuAnimation.ANIM_TYPE type, float duration)
    {
        ElementParams element = transition.AppendElement(type);
        element.duration = duration;
        return element;
    }

    // A shake that repeats for ever.
    public static string MakeRepeating(string name)
    {
        VuTransition transition = Make(name, ProbeScene.Make(name, new Vector3(1, 1, 1)));
        ElementParams shake = Element(transition, VuAnimation.ANIM_TYPE.PositionShake, -0.5F);
        shake.vector = new Vector3(1, 0, 0);
        shake.amount = 1;
        return "";
    }

    // A slide by +10 on x over 1 s (mode 0 Delta, 1 Target to x 10).
    public static string MakeSlide(string name, int mode)
    {
        VuTransition transition = Make(name, ProbeScene.Make(name));
        ElementParams slide = Element(transition, VuAnimation.ANIM_TYPE.PositionTween, 1);
        slide.valueMode = (VALUE_MODE)mode;
        slide.vector = new Vector3(10, 0, 0);
        return "";
    }

    // A 0.5 s slide and a shake that repeats for ever.
    public static string MakeMixed(string name)
    {
        VuTransition transition = Make(name, ProbeScene.Make(name));
        Element(transition, VuAnimation.ANIM_TYPE.PositionTween, 0.5F).vector = new Vector3(4, 0, 0);
        Element(transition, VuAnimation.ANIM_TYPE.RotationShake, -0.25F).vector = new Vector3(0, 0, 10);
        return "";
    }

    // A tint to red and a slide, on a primary sprite and an extra sprite.
    public static string MakeTint(string name)
    {
        GameObject primary = ProbeScene.Make(name);
        primary.AddComponent(typeof(PumpTestSprite));
        GameObject extra = ProbeScene.Make(name + " extra");
        extra.AddComponent(typeof(PumpTestSprite));
        VuTransition transition = Make(name, primary);
        transition.AddExtraSubject(extra);
        Element(transition, VuAnimation.ANIM_TYPE.SpriteColorTween, 0.5F).color = Color.red;
        Element(transition, VuAnimation.ANIM_TYPE.PositionTween, 0.5F).vector = new Vector3(2, 0, 0);
        return "";
    }

    // Elements that start nothing: a tint of an object without a sprite, and one of an unknown kind.
    public static string MakeUnplayable(string name)
    {
        VuTransition transition = Make(name, ProbeScene.Make(name));
        Element(transition, VuAnimation.ANIM_TYPE.SpriteColorTween, 0.5F);
        Element(transition, (VuAnimation.ANIM_TYPE)17, 0.5F);
        return "";
    }

    // A fade of the renderer's material and a slide.
    public static string MakeFade(string name)
    {
        GameObject primary = ProbeScene.Make(name);
        primary.AddComponent(typeof(MeshRenderer));
        VuTransition transition = Make(name, primary);
        ElementParams fade = Element(transition, VuAnimation.ANIM_TYPE.MaterialColorTween, 0.5F);
        fade.color = new Color(1, 1, 1, 0);
        Element(transition, VuAnimation.ANIM_TYPE.PositionTween, 0.5F).vector = new Vector3(3, 0, 0);
        return "";
    }

    public static string MakeSubjectless(string name)
    {
        Element(Make(name, null), VuAnimation.ANIM_TYPE.PositionTween, 0.5F);
        return "";
    }

    public static string Play(string name)
    {
        s_Transitions[name].Play();
        return "";
    }

    public static string Interrupt(string name)
    {
        s_Transitions[name].Interrupt();
        return "";
    }

    public static string FinishAll(string name)
    {
        s_Transitions[name].FinishAll();
        return "";
    }

    // The table operations of the editing tools.
    public static string TableCopies()
    {
        StringBuilder text = new StringBuilder();
        VuTransitionTable table = new VuTransitionTable(new VuTransition[] {
            new VuTransition("a"), new VuTransition("b"), new VuTransition("c") });
        table.SpreadFrom(0);
        text.Append("empty source " + table.transitions[1].elementKinds.Length);
        table.transitions[0].AppendElement(VuAnimation.ANIM_TYPE.ScaleTween).delay = 2;
        table.transitions[2].AppendElement();
        table.SpreadFrom(0);
        text.Append("|kept edited " + Kinds(table.transitions[1]) + Kinds(table.transitions[2]));
        table.SpreadFromForced(0);
        VuTransition copy = table.transitions[2];
        text.Append("|forced " + Kinds(copy) + " " + copy.modified + " " + copy.elementParams[0].delay + " owner " +
                    (copy.elementParams[0].transition == copy));
        table.SpreadFrom(7);
        VuTransitionTable other = new VuTransitionTable(new VuTransition[] { new VuTransition("x") });
        table.transitions[0].modified = true;
        table.CopyInto(other, true);
        text.Append("|into " + other.transitions[0].name + Kinds(other.transitions[0]) + other.transitions[0].modified);
        table.CopyIntoNew(other);
        text.Append("|new " + string.Join(",", other.TransitionNames()) + Kinds(other.transitions[2]));
        VuTransition edited = new VuTransition("e");
        edited.AppendElement();
        edited.AppendElement(VuAnimation.ANIM_TYPE.PitchTween);
        edited.modified = false;
        edited.ChangeElementKind(5, VuAnimation.ANIM_TYPE.ClipPlayer);
        text.Append("|past end " + edited.modified);
        edited.ChangeElementKind(0, VuAnimation.ANIM_TYPE.PositionTween);
        text.Append(" same " + edited.modified);
        edited.DeleteElement(0);
        text.Append(" deleted " + string.Join(",", edited.GetElementLabels()) + " " + edited.modified);
        VuTransition absent = new VuTransition("n");
        absent.elementKinds = null;
        edited.modified = true;
        edited.CopyFrom(absent);
        text.Append("|from absent " + Kinds(edited) + edited.modified);
        ElementParams fresh = new ElementParams(edited);
        text.Append("|fresh " + fresh.valueMode + " " + Show.C(fresh.color) + Show.C(fresh.endColor) + " '" +
                    fresh.clipName + "' " + fresh.duration + fresh.delay + fresh.amount + " " + fresh.easingType);
        return text.ToString();
    }

    private static string Kinds(VuTransition transition)
    {
        StringBuilder kinds = new StringBuilder("[");
        foreach (VuAnimation.ANIM_TYPE kind in transition.elementKinds)
            kinds.Append(kinds.Length > 1 ? "," : "").Append((int)kind);
        return kinds.Append("]").ToString();
    }
}
