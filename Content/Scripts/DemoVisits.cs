using OxbelEngine;

// Counts the demo's runs in the player preferences and reports touches with the time they came at.
public class DemoVisits : MonoBehaviour
{
    public string runsKey = "demo.runs";

    void Start()
    {
        int runs = PlayerPrefs.GetInt(runsKey) + 1;
        PlayerPrefs.SetInt(runsKey, runs);
        Debug.Log("Demo run " + runs);
    }

    void Update()
    {
        if (Input.GetMouseButtonDown(0))
            Debug.Log("Touch at " + Input.mousePosition + " after " + Time.time.ToString("0.0") + " s");
    }
}
