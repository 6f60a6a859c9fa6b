using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The result of a ray, edge or position query on the navigation mesh. Native code fills it in
    // place: 36 bytes, the flag a 32-bit integer.
    [StructLayout(LayoutKind.Sequential)]
    public struct NavMeshHit
    {
        Vector3 m_Position;
        Vector3 m_Normal;
        float m_Distance;
        int m_Mask;
        int m_Hit;

        public Vector3 position
        {
            get { return m_Position; }
            set { m_Position = value; }
        }

        public Vector3 normal
        {
            get { return m_Normal; }
            set { m_Normal = value; }
        }

        public float distance
        {
            get { return m_Distance; }
            set { m_Distance = value; }
        }

        // The flags of the polygon at position: bit L for navigation layer L.
        public int mask
        {
            get { return m_Mask; }
            set { m_Mask = value; }
        }

        public bool hit
        {
            get { return m_Hit != 0; }
            set { m_Hit = value ? 1 : 0; }
        }
    }
}
