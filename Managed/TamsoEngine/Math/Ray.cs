using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A half-line laid out as the engine's Ray: the origin, then a unit direction whenever it was
    // set through the constructor or the direction property. Equality is the runtime's default.
    [StructLayout(LayoutKind.Sequential)]
    public struct Ray
    {
        internal const string Layout = "Origin: {0}, Dir: {1}";

        private Vector3 m_Origin;
        private Vector3 m_Direction;

        public Ray(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            m_Direction = direction.Normalized;
        }

        public Vector3 origin
        {
            get { return m_Origin; }
            set { m_Origin = value; }
        }

        // Stored normalized: a direction too short to normalize becomes zero.
        public Vector3 direction
        {
            get { return m_Direction; }
            set { m_Direction = value.Normalized; }
        }

        public Vector3 GetPoint(float distance)
        {
            return m_Origin + m_Direction * distance;
        }

        public override string ToString()
        {
            return FormatHelper.Format(Layout, m_Origin, m_Direction);
        }

        public string ToString(string format)
        {
            return FormatHelper.Format(Layout, m_Origin.ToString(format), m_Direction.ToString(format));
        }
    }
}
