using System.Collections;
using OxbelEngine;

// A switch that a shot (or a switch body) passing through turns on and off, sending its platform to the other
// end, and sounds its own click (a trigger gets no contacts, so no impact sound can serve it). After each toggle
// it ignores triggers for 0.1 s, so one pass of a body toggles it once.
public class ToggleSwitch : MonoBehaviour
{
    private const float kRearmDelay = 0.1f;

    public MovingPlatform platform;
    public SpriteBase sprite;
    public bool isOn;
    public bool armed;

    void Start()
    {
        armed = true;
        isOn = false;
    }

    void OnTriggerEnter(Collider other)
    {
        int layer = other.gameObject.layer;
        if (!armed || platform == null || (layer != GameLayers.Shot && layer != GameLayers.SwitchBody))
            return;
        isOn = !isOn;
        if (sprite != null)
            sprite.PlayAnim(isOn ? GameLiterals.Animations.SwitchOn : GameLiterals.Animations.SwitchOff);
        platform.SetOn(isOn);
        SoundSettings.PlayEffect(gameObject);
        armed = false;
        StartCoroutine(Rearm());
    }

    private IEnumerator Rearm()
    {
        yield return new WaitForSeconds(kRearmDelay);
        armed = true;
    }
}
