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
