namespace TamsoEngine
{
    // The device's heading, in degrees, and the raw geomagnetic reading.
    public sealed partial class Compass
    {
        public Vector3 rawVector
        {
            get
            {
                Vector3 value;
                get_rawVector(out value);
                return value;
            }
        }
    }
}
