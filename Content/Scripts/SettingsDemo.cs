using System.Collections.Generic;
using OxbelEngine;

// The settings panel of the demo: two tabs switch between a sound page (a sound toggle cycling on and off, a
// volume slider and a meter filled to the volume) and a display page (three quality radio buttons). It logs
// every change a control reports, once per change: "<control>: <state>".
public class SettingsDemo : MonoBehaviour
{
    public UIPanelRadioButton soundTab;
    public UIPanelRadioButton displayTab;
    public UIObjectCycleButton soundCycle;
    public UISliderBar volume;
    public UIFillBar meter;
    public UIObjectRadioButton low;
    public UIObjectRadioButton medium;
    public UIObjectRadioButton high;

    private Dictionary<string, string> m_Shown = new Dictionary<string, string>();

    void Start()
    {
        soundTab.SetChangeHandler(OnTab);
        displayTab.SetChangeHandler(OnTab);
        soundCycle.SetChangeHandler(OnSoundToggle);
        volume.SetChangeHandler(OnVolume);
        low.SetChangeHandler(OnQuality);
        medium.SetChangeHandler(OnQuality);
        high.SetChangeHandler(OnQuality);
        meter.Value = volume.Value;
    }

    // Controls report unchanged states too (a selected radio button selected again); only changes are logged.
    private void Show(string control, string state)
    {
        string shown;
        if (m_Shown.TryGetValue(control, out shown) && shown == state)
            return;
        m_Shown[control] = state;
        Debug.Log(control + ": " + state);
    }

    private void OnTab(IUIObject control)
    {
        UIRadioButton tab = (UIRadioButton)control;
        Show(tab.name, tab.Value ? "on" : "off");
    }

    private void OnQuality(IUIObject control)
    {
        UIObjectRadioButton radio = (UIObjectRadioButton)control;
        Show(radio.name, radio.Value ? "on" : "off");
    }

    private void OnSoundToggle(IUIObject control)
    {
        Show(soundCycle.name, soundCycle.StateName);
    }

    private void OnVolume(IUIObject control)
    {
        meter.Value = volume.Value;
        Show(volume.name, volume.Value.ToString("0.00"));
    }
}
