using TamsoEngine;

// The vertex channels of a whole batch: positions, texture coordinates and colours always, second
// texture coordinates, normals and tangents only when some record brings them.
public class Kit2dBatchBuffers
{
    bool needNormals, needTangents, needUv2;
    public Vector3[] positions;
    public Vector2[] texCoords;
    public Vector2[] texCoords2;
    public Color32[] colors;
    public Vector3[] normals;
    public Vector4[] tangents;

    public void NoteChannels(Kit2dBatchedSprite record, Kit2dSpriteEntry entry, Kit2dBitmapFont font)
    {
        if (entry != null)
        {
            needNormals |= entry.vertexNormals != null && entry.vertexNormals.Length > 0;
            needTangents |= entry.vertexTangents != null && entry.vertexTangents.Length > 0;
        }
        needUv2 |= record.kind == Kit2dBatchedKind.Text && font != null && font.hasGradientTexture;
    }

    public void Allocate(int vertices)
    {
        positions = new Vector3[vertices];
        texCoords = new Vector2[vertices];
        colors = new Color32[vertices];
        texCoords2 = needUv2 ? new Vector2[vertices] : null;
        normals = needNormals ? new Vector3[vertices] : null;
        tangents = needTangents ? new Vector4[vertices] : null;
    }

    // The record's count vertices from o on, placed in place by the matrix after its mesh scale.
    // Written with the matrix in locals: a struct call per vertex costs more than the vertex.
    public void Place(int o, int count, Matrix4x4 m, Kit2dBatchedSprite record, bool flattenDepth)
    {
        // The mesh scale folded into the matrix's first three columns.
        Vector3 k = record.meshScale;
        float m00 = m.e00 * k.x, m10 = m.e10 * k.x, m20 = m.e20 * k.x, m30 = m.e30 * k.x;
        float m01 = m.e01 * k.y, m11 = m.e11 * k.y, m21 = m.e21 * k.y, m31 = m.e31 * k.y;
        float m02 = m.e02 * k.z, m12 = m.e12 * k.z, m22 = m.e22 * k.z, m32 = m.e32 * k.z;
        float m03 = m.e03, m13 = m.e13, m23 = m.e23, m33 = m.e33;
        Vector3[] p = positions;
        int end = o + count;
        for (int i = o; i < end; i++)
        {
            float px = p[i].x, py = p[i].y, pz = p[i].z;
            // The projective transform of Matrix4x4.TransformPointProjective, term for term and
            // rounded to float where it rounds.
            float w = m30 * px + m31 * py + m32 * pz + m33;
            float reciprocal = 1f / w;
            float x = m00 * px + m01 * py + m02 * pz + m03;
            float y = m10 * px + m11 * py + m12 * pz + m13;
            float z = m20 * px + m21 * py + m22 * pz + m23;
            p[i].x = x * reciprocal;
            p[i].y = y * reciprocal;
            p[i].z = flattenDepth ? 0 : z * reciprocal;
        }
        if (normals != null)
        {
            for (int i = o; i < end; i++)
                normals[i] = record.localRotation * normals[i];
        }
        if (tangents != null)
        {
            for (int i = o; i < end; i++)
            {
                Vector4 t = tangents[i];
                Vector3 turned = record.localRotation * new Vector3(t.x, t.y, t.z);
                tangents[i] = new Vector4(turned.x, turned.y, turned.z, t.w);
            }
        }
    }

    public void AssignTo(Mesh mesh, Kit2dMaterialRuns runs)
    {
        mesh.vertices = positions;
        mesh.uv = texCoords;
        if (texCoords2 != null)
            mesh.uv2 = texCoords2;
        mesh.colors32 = colors;
        if (normals != null)
            mesh.normals = normals;
        if (tangents != null)
            mesh.tangents = tangents;
        if (runs.Count > 0)
        {
            mesh.subMeshCount = runs.Count;
            for (int i = 0; i < runs.Count; i++)
                mesh.SetTriangles(runs.Indices(i), i);
        }
        mesh.RecalculateBounds();
    }

    // A glyph colour times the label's colour, in whole 8-bit steps; premultiplied by the alpha
    // when the font's texture is.
    public static Color32 Modulate(Color32 glyph, Color32 c, bool premultiply)
    {
        int r = glyph.r * c.r / 255, g = glyph.g * c.g / 255, b = glyph.b * c.b / 255, a = glyph.a * c.a / 255;
        if (premultiply)
        {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
        }
        return new Color32((byte)r, (byte)g, (byte)b, (byte)a);
    }
}
