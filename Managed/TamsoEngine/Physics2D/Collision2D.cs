using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The argument of the 2D collision messages: the other party of a collision and its points,
    // seen from the receiving game object. The engine fills the fields in this order without
    // running the constructor.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision2D
    {
        internal Rigidbody2D m_Rigidbody;
        internal Collider2D m_Collider;
        internal ContactPoint2D[] m_Contacts;
        internal Vector2 m_RelativeVelocity;

        // Null when the other party's collider has no rigid body.
        public Rigidbody2D rigidbody
        {
            get { return m_Rigidbody; }
        }

        public Collider2D collider
        {
            get { return m_Collider; }
        }

        public Transform transform
        {
            get { return rigidbody != null ? rigidbody.transform : collider.transform; }
        }

        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : m_Collider.gameObject; }
        }

        // The array itself, the same on every read.
        public ContactPoint2D[] contacts
        {
            get { return m_Contacts; }
        }

        // The receiver's velocity minus the other party's at the contact.
        public Vector2 relativeVelocity
        {
            get { return m_RelativeVelocity; }
        }
    }
}
