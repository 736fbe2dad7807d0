using OxbelEngine;

// The face of a standing target: once the target is down (its Target script gone), the face tips over and sinks
// out of the field, turning from the way it stood.
public class TargetFace : MonoBehaviour
{
    private const float kFallSeconds = 0.6f;

    public Target target;

    private float m_Fallen = -1;
    private Quaternion m_Standing;

    void Start()
    {
        m_Standing = transform.localRotation;
    }

    void Update()
    {
        if (m_Fallen < 0)
        {
            if (target == null)
                m_Fallen = 0;
            return;
        }
        if (m_Fallen >= kFallSeconds)
            return;
        m_Fallen = Mathf.Min(m_Fallen + Time.deltaTime, kFallSeconds);
        float turn = m_Fallen / kFallSeconds;
        transform.localRotation = Quaternion.AngleAxis(-90 * turn, Vector3.forward) * m_Standing;
        transform.localPosition = new Vector3(turn * 0.6f, -turn * 0.8f, transform.localPosition.z);
    }
}
