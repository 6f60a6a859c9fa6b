using System;

namespace TamsoEngine
{
    // Frustum planes and the test of a bounding box against planes.
    public sealed partial class GeometryUtility
    {
        // The camera's six planes, left, right, bottom, top, near and far, facing inwards.
        public static Plane[] CalculateFrustumPlanes(Camera camera)
        {
            return CalculateFrustumPlanes(camera.projectionMatrix * camera.worldToCameraMatrix);
        }

        public static Plane[] CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix)
        {
            Plane[] planes = new Plane[6];
            Internal_ExtractPlanes(planes, worldToProjectionMatrix);
            return planes;
        }

        // False when the box lies wholly behind a plane: all six of six planes, else the first
        // 32. True for no planes.
        public static bool TestPlanesAABB(Plane[] planes, Bounds bounds)
        {
            if (planes == null)
                throw new NullReferenceException();
            return INTERNAL_CALL_TestPlanesAABB(planes, ref bounds);
        }
    }
}
