using OxbelEngine;

// Bends its object to and fro about its own z axis: the elbow of the demo's skinned arm, driven by a script
// until the arm has an animation of its own.
public class ElbowBender : MonoBehaviour
{
    public float maxDegrees = 80.0F;
    public float bendsPerSecond = 0.5F;

    private float m_Time;

    void Update()
    {
        m_Time += Time.deltaTime;
        float angle = maxDegrees * 0.5F * (1.0F - Mathf.Cos(m_Time * bendsPerSecond * 6.2831853F));
        transform.localRotation = Quaternion.AngleAxis(angle, new Vector3(0, 0, 1));
    }
}
