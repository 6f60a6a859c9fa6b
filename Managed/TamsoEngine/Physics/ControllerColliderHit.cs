using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The argument of "OnControllerColliderHit": one collider a character controller's move
    // touched. The engine fills the fields in this order without running the constructor.
    [StructLayout(LayoutKind.Sequential)]
    public class ControllerColliderHit
    {
        internal CharacterController m_Controller;
        internal Collider m_Collider;
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Vector3 m_MoveDirection;
        internal float m_MoveLength;
        internal int m_Push;

        public CharacterController controller
        {
            get { return m_Controller; }
        }

        public Collider collider
        {
            get { return m_Collider; }
        }

        public Rigidbody rigidbody
        {
            get { return m_Collider.attachedRigidbody; }
        }

        public GameObject gameObject
        {
            get { return m_Collider.gameObject; }
        }

        public Transform transform
        {
            get { return m_Collider.transform; }
        }

        public Vector3 point
        {
            get { return m_Point; }
        }

        public Vector3 normal
        {
            get { return m_Normal; }
        }

        public Vector3 moveDirection
        {
            get { return m_MoveDirection; }
        }

        public float moveLength
        {
            get { return m_MoveLength; }
        }

        // The engine creates it false and never reads it.
        public bool push
        {
            get { return m_Push != 0; }
            set { m_Push = value ? 1 : 0; }
        }
    }
}
