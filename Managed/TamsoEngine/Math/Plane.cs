using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // An oriented plane laid out as the engine's Plane: p lies on it when Dot(normal, p) + distance
    // is 0 and on its positive side when the sum is greater. Equality is the runtime's default.
    [StructLayout(LayoutKind.Sequential)]
    public struct Plane
    {
        private Vector3 m_Normal;
        private float m_Distance;

        // The distance comes from inNormal as given, not from the normalized normal.
        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public Plane(Vector3 inNormal, float d)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = d;
        }

        // Through the three points, facing where a, b, c turn counter-clockwise.
        public Plane(Vector3 a, Vector3 b, Vector3 c)
        {
            m_Normal = Vector3.Normalize(Vector3.Cross(b - a, c - a));
            m_Distance = -Vector3.Dot(m_Normal, a);
        }

        // Stored as given, not normalized.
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

        public void SetFromNormalAndPoint(Vector3 inNormal, Vector3 inPoint)
        {
            this = new Plane(inNormal, inPoint);
        }

        public void SetFromPoints(Vector3 a, Vector3 b, Vector3 c)
        {
            this = new Plane(a, b, c);
        }

        public float SignedDistance(Vector3 p)
        {
            return Vector3.Dot(m_Normal, p) + m_Distance;
        }

        public bool IsOnPositiveSide(Vector3 p)
        {
            return Vector3.Dot(m_Normal, p) + m_Distance > 0f;
        }

        // Points on the plane count with the negative side; false when either distance is NaN.
        public bool AreOnSameSide(Vector3 p0, Vector3 p1)
        {
            float d0 = SignedDistance(p0);
            float d1 = SignedDistance(p1);
            return (d0 > 0f && d1 > 0f) || (d0 <= 0f && d1 <= 0f);
        }

        // enter is the ray distance to the plane, handed back also when it is behind the origin
        // (negative, false); a ray parallel to the plane gives 0 and false.
        public bool Raycast(Ray ray, out float enter)
        {
            float denominator = Vector3.Dot(ray.direction, m_Normal);
            float numerator = -Vector3.Dot(ray.origin, m_Normal) - m_Distance;
            if (Mathf.NearlyEqual(denominator, 0f))
            {
                enter = 0f;
                return false;
            }
            enter = numerator / denominator;
            return enter > 0f;
        }
    }
}
