using System.Collections;
using OxbelEngine;

// Shakes the main camera for half a second as it starts (an explosion's effect carries it) and flashes the
// scene. Shakes that overlap share one origin, the camera's place before the first of them, and the camera goes
// back there when the last one ends, even when a shake's object is destroyed before it ends.
public class CameraShake : MonoBehaviour
{
    private const float kDuration = 0.5f;
    private const float kAmplitude = 0.2f;

    private static int s_Running;
    private static Vector3 s_Origin;
    private static Transform s_Camera;

    private bool m_Running;

    IEnumerator Start()
    {
        Camera main = Camera.main;
        if (main == null)
            yield break;
        if (s_Running == 0 || s_Camera == null)
        {
            s_Camera = main.transform;
            s_Origin = s_Camera.position;
        }
        s_Running++;
        m_Running = true;
        if (SceneFlash.instance != null)
            SceneFlash.instance.Flash();
        for (float timeLeft = kDuration; timeLeft > 0; timeLeft -= Time.deltaTime)
        {
            s_Camera.position = s_Origin + Random.insideUnitSphere * kAmplitude;
            yield return null;
        }
        Finish();
    }

    void OnDestroy()
    {
        if (m_Running)
            Finish();
    }

    private void Finish()
    {
        m_Running = false;
        s_Running--;
        if (s_Camera != null)
            s_Camera.position = s_Origin;
        // The level's camera is not held once no shake runs (see LevelController.OnDestroy).
        if (s_Running == 0)
            s_Camera = null;
    }
}
