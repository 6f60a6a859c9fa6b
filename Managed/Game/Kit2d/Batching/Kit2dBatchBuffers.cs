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

    // The record's vertices from o on, placed by the matrix after its mesh scale.
    public void CopyIn(Kit2dBatchScratch s, int o, Matrix4x4 m, Kit2dBatchedSprite record, bool flattenDepth)
    {
        // The mesh scale folded into the matrix's first three columns.
        Vector3 k = record.meshScale;
        m.e00 *= k.x; m.e10 *= k.x; m.e20 *= k.x; m.e30 *= k.x;
        m.e01 *= k.y; m.e11 *= k.y; m.e21 *= k.y; m.e31 *= k.y;
        m.e02 *= k.z; m.e12 *= k.z; m.e22 *= k.z; m.e32 *= k.z;
        for (int i = 0; i < s.vertexCount; i++)
        {
            Vector3 p = m.TransformPointProjective(s.positions[i]);
            if (flattenDepth)
                p.z = 0;
            positions[o + i] = p;
            texCoords[o + i] = s.texCoords[i];
            colors[o + i] = s.colors[i];
            if (texCoords2 != null)
                texCoords2[o + i] = s.texCoords2[i];
            if (normals != null)
                normals[o + i] = record.localRotation * s.normals[i];
            if (tangents != null)
            {
                Vector4 t = s.tangents[i];
                Vector3 turned = record.localRotation * new Vector3(t.x, t.y, t.z);
                tangents[o + i] = new Vector4(turned.x, turned.y, turned.z, t.w);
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
