using OxbelEngine;

// The tweens level: primitives made here slide back and forth, pulse, change colour, spin whole turns and follow a
// closed path facing along it, and one is kicked each time the slider turns; the screen fades to half dark and back.
// The log shows the callbacks.
public class TweenDemo : MonoBehaviour
{
    public int maxLines = 3;

    private GameObject m_Slider;
    private GameObject m_Kicked;
    private int m_Lines;

    void Start()
    {
        m_Slider = Make(PrimitiveCube, "Slider", new Vector3(-5, 3.5F, 0));
        TweenComponent.PositionTo(m_Slider, TweenComponent.MakeArgTable(
            "position", new Vector3(5, 3.5F, 0), "duration", 1.0F, "ease", EaseKind.SineInOut,
            "loop", LoopKind.BackAndForth, "oncomplete", "SliderTurned", "oncompletetarget", gameObject));

        m_Kicked = Make(PrimitiveCube, "Kicked", new Vector3(0, 1.5F, 0));

        GameObject pulser = Make(PrimitiveSphere, "Pulser", new Vector3(-4, -1.5F, 0));
        TweenComponent.LocalScaleTo(pulser, TweenComponent.MakeArgTable(
            "scale", new Vector3(1.8F, 1.8F, 1.8F), "duration", 0.5F, "ease", "backout", "loop", "backandforth"));

        GameObject spinner = Make(PrimitiveCube, "Spinner", new Vector3(4, -1.5F, 0));
        spinner.transform.eulerAngles = new Vector3(30, 0, 20);
        spinner.transform.localScale = new Vector3(1.5F, 1, 0.5F);
        TweenComponent.RotationTurns(spinner, TweenComponent.MakeArgTable(
            "amount", new Vector3(0, 1, 0), "duration", 3, "ease", EaseKind.Linear, "loop", LoopKind.Restart));

        GameObject traveller = Make(PrimitiveCube, "Traveller", new Vector3(0, -0.5F, 0));
        traveller.transform.localScale = new Vector3(0.4F, 0.4F, 1.2F);
        Vector3[] diamond = { new Vector3(0, -0.5F, 0), new Vector3(2, -2, 0), new Vector3(0, -3.5F, 0),
                              new Vector3(-2, -2, 0), new Vector3(0, -0.5F, 0) };
        TweenComponent.PositionTo(traveller, TweenComponent.MakeArgTable(
            "path", diamond, "duration", 3, "ease", EaseKind.Linear, "loop", LoopKind.Restart, "facealongpath", true));

        GameObject tinted = Make(PrimitiveSphere, "Tinted", new Vector3(4, 1.5F, 0));
        tinted.transform.localScale = new Vector3(1.4F, 1.4F, 1.4F);
        tinted.renderer.material.color = Color.white;
        TweenComponent.ColorTo(tinted, TweenComponent.MakeArgTable(
            "color", new Color(0.1F, 0.25F, 1.0F), "duration", 2, "loop", LoopKind.BackAndForth));

        // A GUI texture's colour is at full strength at 0.5, so an amount of 0.25 darkens the screen by half. The
        // delay comes again at every turn: the fade rests a moment when half dark and when clear.
        TweenComponent.AddScreenFade();
        TweenComponent.ScreenFadeTo(TweenComponent.MakeArgTable(
            "amount", 0.25F, "delay", 0.5F, "duration", 1, "loop", LoopKind.BackAndForth));
    }

    private const int PrimitiveSphere = 0;
    private const int PrimitiveCube = 3;

    private static GameObject Make(int primitive, string name, Vector3 position)
    {
        GameObject made = GameObject.CreatePrimitive(primitive);
        made.name = name;
        made.transform.position = position;
        return made;
    }

    // The slider's complete callback, at the end of every run.
    void SliderTurned()
    {
        TweenComponent.KickPosition(m_Kicked, new Vector3(0, 0.8F, 0), 0.8F);
        if (m_Lines++ < maxLines)
            Debug.Log("Tween demo: the slider turned at x = " + m_Slider.transform.position.x.ToString("0.00")
                      + "; the block below is kicked");
    }
}
