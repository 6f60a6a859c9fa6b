using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // An axis-aligned box laid out as the engine's AABB: the center and the half-size on each
    // axis. Extents are not kept non-negative; a box with a negative extent contains nothing.
    // Equality (==) is the tolerant Vector3 ==, Equals exact.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct Bounds
    {
        private const string Layout = "Center: {0}, Extents: {1}";

        public Vector3 center;
        public Vector3 extents;

        public Bounds(Vector3 center, Vector3 size)
        {
            this.center = center;
            extents = size * 0.5f;
        }

        public override int GetHashCode()
        {
            return center.GetHashCode() ^ (extents.GetHashCode() << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Bounds))
                return false;
            Bounds box = (Bounds)other;
            return center.Equals(box.center) && extents.Equals(box.extents);
        }

        public Vector3 Size
        {
            get { return extents * 2f; }
            set { extents = value * 0.5f; }
        }

        // Setting a corner keeps the other one.
        public Vector3 Min
        {
            get { return center - extents; }
            set { SetMinMax(value, Max); }
        }

        public Vector3 Max
        {
            get { return center + extents; }
            set { SetMinMax(Min, value); }
        }

        public void SetMinMax(Vector3 min, Vector3 max)
        {
            extents = (max - min) * 0.5f;
            center = min + extents;
        }

        public void GrowToInclude(Vector3 point)
        {
            SetMinMax(Vector3.Min(Min, point), Vector3.Max(Max, point));
        }

        public void GrowToInclude(Bounds other)
        {
            GrowToInclude(other.center - other.extents);
            GrowToInclude(other.center + other.extents);
        }

        // Grows the size by amount on every axis.
        public void Inflate(float amount)
        {
            extents += new Vector3(amount * 0.5f, amount * 0.5f, amount * 0.5f);
        }

        public void Inflate(Vector3 amount)
        {
            extents += amount * 0.5f;
        }

        // Touching boxes intersect; NaN gives false.
        public bool Intersects(Bounds other)
        {
            return Min.x <= other.Max.x && Max.x >= other.Min.x && Min.y <= other.Max.y && Max.y >= other.Min.y
                   && Min.z <= other.Max.z && Max.z >= other.Min.z;
        }

        // Points on a face are inside.
        public bool Contains(Vector3 point)
        {
            return Internal_Contains(this, point);
        }

        // 0 inside the box or on a face.
        public float SqrDistance(Vector3 point)
        {
            return Internal_SqrDistance(this, point);
        }

        public bool IntersectRay(Ray ray)
        {
            float distance;
            return Internal_IntersectRay(ref ray, ref this, out distance);
        }

        // distance is where the ray enters the box, negative from inside it; it is written only on
        // a hit.
        public bool IntersectRay(Ray ray, out float distance)
        {
            return Internal_IntersectRay(ref ray, ref this, out distance);
        }

        public override string ToString()
        {
            return FormatHelper.Format(Layout, center, extents);
        }

        public string ToString(string format)
        {
            return FormatHelper.Format(Layout, center.ToString(format), extents.ToString(format));
        }

        public static bool operator ==(Bounds a, Bounds b)
        {
            return a.center == b.center && a.extents == b.extents;
        }

        public static bool operator !=(Bounds a, Bounds b)
        {
            return !(a == b);
        }
    }
}
