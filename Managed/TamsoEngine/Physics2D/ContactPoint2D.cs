using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One point of a 2D collision, seen from the game object that receives it. The engine writes
    // the fields in this order into each array element.
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint2D
    {
        internal Vector2 m_Point;
        internal Vector2 m_Normal;
        internal Collider2D m_Collider;
        internal Collider2D m_OtherCollider;

        public Vector2 point
        {
            get { return m_Point; }
        }

        public Vector2 normal
        {
            get { return m_Normal; }
        }

        // The other party's collider.
        public Collider2D collider
        {
            get { return m_Collider; }
        }

        // The receiving game object's own collider.
        public Collider2D otherCollider
        {
            get { return m_OtherCollider; }
        }
    }
}
