using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // How far one vertex of a skinned cloth may leave its skinned position: within maxDistance of
    // it, shifted along its normal by maxDistanceBias, and outside the sphere of
    // collisionSphereRadius collisionSphereDistance behind it.
    [StructLayout(LayoutKind.Sequential)]
    public struct ClothSkinningCoefficient
    {
        public float maxDistance;
        public float maxDistanceBias;
        public float collisionSphereRadius;
        public float collisionSphereDistance;
    }
}
