using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The 2D half-line: the origin, then a unit direction whenever it was set through the
    // constructor or the direction property. Equality is the runtime's default.
    [StructLayout(LayoutKind.Sequential)]
    public struct Ray2D
    {
        private Vector2 m_Origin;
        private Vector2 m_Direction;

        public Ray2D(Vector2 origin, Vector2 direction)
        {
            m_Origin = origin;
            m_Direction = direction.Normalized;
        }

        public Vector2 origin
        {
            get { return m_Origin; }
            set { m_Origin = value; }
        }

        // Stored normalized: a direction too short to normalize becomes zero.
        public Vector2 direction
        {
            get { return m_Direction; }
            set { m_Direction = value.Normalized; }
        }

        public Vector2 GetPoint(float distance)
        {
            return m_Origin + m_Direction * distance;
        }

        public override string ToString()
        {
            return FormatHelper.Format(Ray.Layout, m_Origin, m_Direction);
        }

        public string ToString(string format)
        {
            return FormatHelper.Format(Ray.Layout, m_Origin.ToString(format), m_Direction.ToString(format));
        }
    }
}
