using System.Collections;
using OxbelEngine;

// Lets a scene without a level controller be played (it turns the launcher's input on once the launcher has
// started) and, in the authoring tool, draws a grid over the playing field.
public class EditorGrid : MonoBehaviour
{
    private const int kLines = 100;

    public float spacing = 1;
    public Color colour = new Color(1, 0, 0, 0.5f);

    IEnumerator Start()
    {
        yield return null;
        ShotLauncher.inputEnabled = true;
    }

    void OnDrawGizmos()
    {
        Gizmos.color = colour;
        float half = kLines;
        float first = kLines / 2 * spacing - 0.5f * spacing;
        for (int i = 0; i < kLines; i++)
        {
            float y = first - i * spacing;
            Gizmos.DrawLine(new Vector3(-half, y, 0), new Vector3(half, y, 0));
        }
        for (int i = 0; i < kLines; i++)
        {
            float x = first - i * spacing;
            Gizmos.DrawLine(new Vector3(x, -half, 0), new Vector3(x, half, 0));
        }
    }
}
