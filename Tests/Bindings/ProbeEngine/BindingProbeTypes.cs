namespace TamsoEngine
{
    // A value struct laid out as the engine's three-float vector.
    public struct BindingProbeVector
    {
        public float x;
        public float y;
        public float z;

        public BindingProbeVector(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }
    }

    // The managed layouts of a script's human description, as the avatar calls read them.
    public struct BindingProbeHumanLimit
    {
        public Vector3 min;
        public Vector3 max;
        public Vector3 center;
        public float axisLength;
        public int useDefaultValues;
    }

    public struct BindingProbeHumanBone
    {
        public string transformName;
        public string humanName;
        public BindingProbeHumanLimit limit;
    }

    public struct BindingProbeSkeletonBone
    {
        public string name;
        public Vector3 position;
        public Quaternion rotation;
        public Vector3 scale;
        public int transformModified;
    }

    public enum BindingProbeMode
    {
        First = 0,
        Second = 1,
        Third = 2
    }

    // The probe calls of the binding tests; its members come from BindingProbe.bindings.
    public partial class BindingProbe
    {
    }
}
