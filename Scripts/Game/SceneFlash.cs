using System.Collections;
using OxbelEngine;

// Flashes the scene's materials toward white and back (0.2 s each way), then leaves them at their base colour.
// The first flash of a scene serves the class-level calls; a flash asked for while one runs is ignored.
public class SceneFlash : MonoBehaviour
{
    private const float kPhase = 0.2f;
    private static readonly Color kBaseColor = new Color(0.502f, 0.502f, 0.502f, 1);

    public static SceneFlash instance;

    public Material[] materials = new Material[0];
    public Color[] baseColors = new Color[0];
    public bool flashing;

    void Awake()
    {
        if (instance == null)
            instance = this;
    }

    void OnDestroy()
    {
        if (ReferenceEquals(instance, this))
            instance = null;
    }

    void Start()
    {
        flashing = false;
        baseColors = new Color[materials.Length];
        for (int i = 0; i < materials.Length; i++)
        {
            baseColors[i] = kBaseColor;
            materials[i].color = baseColors[i];
        }
    }

    public void Flash()
    {
        if (!flashing)
            StartCoroutine(FlashRoutine());
    }

    // The elapsed seconds are the blend factor, so the colours go a fifth of the way to white and back.
    private IEnumerator FlashRoutine()
    {
        flashing = true;
        Color[] saved = new Color[materials.Length];
        for (int i = 0; i < materials.Length; i++)
            saved[i] = materials[i].color;
        for (float t = 0; t <= kPhase; t += Time.deltaTime)
        {
            for (int i = 0; i < materials.Length; i++)
                materials[i].color = Color.Lerp(saved[i], Color.white, t);
            yield return null;
        }
        for (float t = 0; t <= kPhase; t += Time.deltaTime)
        {
            for (int i = 0; i < materials.Length; i++)
                materials[i].color = Color.Lerp(Color.white, saved[i], t);
            yield return null;
        }
        for (int i = 0; i < materials.Length; i++)
            materials[i].color = baseColors[i];
        flashing = false;
    }
}
