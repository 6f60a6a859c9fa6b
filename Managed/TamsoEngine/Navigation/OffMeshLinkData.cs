using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // An off-mesh link an agent is on or will reach; all zero when it describes none. Native code
    // fills it in place: 40 bytes, the flags 32-bit integers.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct OffMeshLinkData
    {
        int m_Valid;
        int m_Activated;
        int m_InstanceID;
        OffMeshLinkType m_LinkType;
        Vector3 m_StartPos;
        Vector3 m_EndPos;

        public bool valid
        {
            get { return m_Valid != 0; }
        }

        public bool activated
        {
            get { return m_Activated != 0; }
        }

        public OffMeshLinkType linkType
        {
            get { return m_LinkType; }
        }

        public Vector3 startPosition
        {
            get { return m_StartPos; }
        }

        public Vector3 endPosition
        {
            get { return m_EndPos; }
        }

        // The component the connection belongs to; null for a baked connection nobody owns.
        public OffMeshLink offMeshLink
        {
            get { return GetOffMeshLinkInternal(m_InstanceID); }
        }
    }
}
