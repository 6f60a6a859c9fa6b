using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // How a submesh's indices make primitives.
    public enum MeshTopology
    {
        Triangles = 0,
        TriangleStrip = 1,
        Quads = 2,
        Lines = 3,
        LineStrip = 4,
        Points = 5
    }

    // A mesh asset: vertex channels, index lists cut into submeshes, bounds and skinning data.
    // Arrays are copied in both directions: changing one read from a mesh changes nothing until
    // it is assigned back.
    public sealed partial class Mesh : Object
    {
        public Mesh()
        {
            Internal_Create(this);
        }

        // Keeps the vertex channel layout.
        public void Clear()
        {
            Clear(true);
        }

        // The second texture coordinates under their other name.
        public Vector2[] uv1
        {
            get { return uv2; }
            set { uv2 = value; }
        }

        // Merged into one submesh, placed by the matrices.
        public void CombineMeshes(CombineInstance[] combine)
        {
            CombineMeshes(combine, true, true);
        }

        // Placed by the matrices.
        public void CombineMeshes(CombineInstance[] combine, bool mergeSubMeshes)
        {
            CombineMeshes(combine, mergeSubMeshes, true);
        }
    }

    // One input of Mesh.CombineMeshes: a submesh of a mesh, placed by a matrix. The mesh is held
    // by instance ID (0 for none), so the record crosses to the engine as it is.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct CombineInstance
    {
        int m_MeshInstanceID;
        int m_SubMeshIndex;
        Matrix4x4 m_Transform;

        // A destroyed mesh stores none.
        public Mesh mesh
        {
            get { return InternalGetMesh(m_MeshInstanceID); }
            set { m_MeshInstanceID = value != null ? value.GetInstanceIdentifier() : 0; }
        }

        public int subMeshIndex
        {
            get { return m_SubMeshIndex; }
            set { m_SubMeshIndex = value; }
        }

        public Matrix4x4 transform
        {
            get { return m_Transform; }
            set { m_Transform = value; }
        }
    }
}
