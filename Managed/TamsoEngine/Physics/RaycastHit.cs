using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Where a ray or sweep hit a collider. The engine writes the fields in place, in this order.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct RaycastHit
    {
        private Vector3 m_Point;
        private Vector3 m_Normal;
        private int m_FaceID;
        private float m_Distance;
        private Vector2 m_UV;
        private Collider m_Collider;

        public Vector3 point
        {
            get { return m_Point; }
            set { m_Point = value; }
        }

        public Vector3 normal
        {
            get { return m_Normal; }
            set { m_Normal = value; }
        }

        // (1 - (u + v), u, v); setting keeps x and y as u and v.
        public Vector3 barycentricCoordinate
        {
            get { return new Vector3(1.0f - (m_UV.y + m_UV.x), m_UV.x, m_UV.y); }
            set { m_UV = new Vector2(value.x, value.y); }
        }

        public float distance
        {
            get { return m_Distance; }
            set { m_Distance = value; }
        }

        public int triangleIndex
        {
            get { return m_FaceID; }
        }

        public Vector2 textureCoord
        {
            get { return TextureCoordOfSet(0); }
        }

        public Vector2 textureCoord2
        {
            get { return TextureCoordOfSet(1); }
        }

        public Vector2 textureCoord1
        {
            get { return TextureCoordOfSet(1); }
        }

        // The second UV set placed in the lightmap by the hit object's renderer, as it is without one.
        public Vector2 lightmapCoord
        {
            get
            {
                Vector2 coord = TextureCoordOfSet(1);
                Renderer hitRenderer = m_Collider.renderer;
                if (hitRenderer == null)
                    return coord;
                Vector4 tiling = hitRenderer.lightmapTilingOffset;
                return new Vector2(coord.x * tiling.x + tiling.z, coord.y * tiling.y + tiling.w);
            }
        }

        public Collider collider
        {
            get { return m_Collider; }
        }

        public Rigidbody rigidbody
        {
            get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
        }

        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                if (m_Collider != null)
                    return m_Collider.transform;
                return null;
            }
        }

        private Vector2 TextureCoordOfSet(int uvSet)
        {
            Vector2 coord;
            CalculateRaycastTexCoord(out coord, m_Collider, m_UV, m_Point, m_FaceID, uvSet);
            return coord;
        }
    }
}
