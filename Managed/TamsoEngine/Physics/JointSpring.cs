using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A spring towards a target position (degrees for a hinge) with its damping.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointSpring
    {
        public float spring;
        public float damper;
        public float targetPosition;
    }
}
