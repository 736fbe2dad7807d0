using System.Collections;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // One point where two colliders touch, as the collider receiving the message sees it: the normal points
    // away from the other collider.
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint
    {
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Collider m_ThisCollider;
        internal Collider m_OtherCollider;

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Collider thisCollider { get { return m_ThisCollider; } }
        public Collider otherCollider { get { return m_OtherCollider; } }
    }

    // What OnCollisionEnter, OnCollisionStay and OnCollisionExit tell a script about the other side of a touch.
    // The engine fills the fields.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision
    {
        internal Vector3 m_RelativeVelocity;
        internal Rigidbody m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;

        // The other side's velocity relative to this one.
        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        // The other side's body; null when it is static.
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public Transform transform { get { return m_Rigidbody != null ? m_Rigidbody.transform : m_Collider.transform; } }
        public GameObject gameObject { get { return m_Rigidbody != null ? m_Rigidbody.gameObject : m_Collider.gameObject; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }

        public virtual IEnumerator GetEnumerator()
        {
            return m_Contacts.GetEnumerator();
        }
    }
}
