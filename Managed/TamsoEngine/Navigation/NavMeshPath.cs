using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A calculated path: a native polygon corridor, and its corner points computed once and kept
    // until ClearCorners. Sequential, so that the handle stays the first field, where the native
    // side reads it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class NavMeshPath
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649
        internal Vector3[] m_corners;

        // An exception must not leave a finalizer: the runtime would end the process.
        ~NavMeshPath()
        {
            try
            {
                DestroyNavMeshPath();
            }
            catch (Exception)
            {
            }
            m_Ptr = IntPtr.Zero;
        }

        // Forgets the polygons and the corners; the status stays.
        public void ClearCorners()
        {
            ClearCornersInternal();
            m_corners = null;
        }

        void CalculateCorners()
        {
            if (m_corners == null)
                m_corners = CalculateCornersInternal();
        }

        public Vector3[] corners
        {
            get
            {
                CalculateCorners();
                return m_corners;
            }
        }
    }
}
