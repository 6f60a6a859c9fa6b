namespace TamsoEngine
{
    // Random numbers, points and rotations from one generator shared by every script. The same
    // seed gives the same sequence.
    public sealed partial class Random
    {
        // From min towards max, max itself excluded; min when they are equal.
        public static int Range(int min, int max)
        {
            return RandomRangeInt(min, max);
        }

        public static float RangeAlias(float min, float max)
        {
            return Range(min, max);
        }

        public static int RangeAlias(int min, int max)
        {
            return Range(min, max);
        }

        public static Vector3 insideUnitSphere
        {
            get
            {
                Vector3 point;
                get_insideUnitSphere(out point);
                return point;
            }
        }

        public static Vector2 insideUnitDisc
        {
            get
            {
                Vector2 point;
                GetRandomUnitCircle(out point);
                return point;
            }
        }

        public static Vector3 onUnitSphere
        {
            get
            {
                Vector3 point;
                get_onUnitSphere(out point);
                return point;
            }
        }

        public static Quaternion rotation
        {
            get
            {
                Quaternion value;
                get_rotation(out value);
                return value;
            }
        }

        public static Quaternion rotationUniform
        {
            get
            {
                Quaternion value;
                get_rotationUniform(out value);
                return value;
            }
        }
    }
}
