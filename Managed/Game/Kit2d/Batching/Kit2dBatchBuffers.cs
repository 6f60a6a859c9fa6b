using System.Runtime.CompilerServices;
using TamsoEngine;

// The vertex channels of a whole batch: positions, texture coordinates and colours always, second
// texture coordinates, normals and tangents only when some record brings them. The mesh keeps a
// copy of what it is given, so the next build of as many vertices gets the same arrays back,
// zeroed as new ones are unless the build writes every vertex of them.
public class Kit2dBatchBuffers
{
    bool needNormals, needTangents, needUv2;
    public Vector3[] positions;
    public Vector2[] texCoords;
    public Vector2[] texCoords2;
    public Color32[] colors;
    public Vector3[] normals;
    public Vector4[] tangents;
    // The colour of the records written last, from runStart to runEnd, not yet in the channel:
    // consecutive records of one colour are filled as one run.
    int runStart, runEnd;
    Color32 runColor;
    // Below this many vertices a run is filled one vertex at a time; above, block copies win.
    const int ShortRun = 32;

    // No channel beyond the three, for the next build's records to note theirs.
    public void Reset()
    {
        needNormals = false;
        needTangents = false;
        needUv2 = false;
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public void NoteChannels(Kit2dBatchedSprite record, Kit2dSpriteEntry entry, Kit2dBitmapFont font)
    {
        if (entry != null)
        {
            needNormals |= entry.vertexNormals != null && entry.vertexNormals.Length > 0;
            needTangents |= entry.vertexTangents != null && entry.vertexTangents.Length > 0;
        }
        needUv2 |= record.kind == Kit2dBatchedKind.Text && font != null && font.hasGradientTexture;
    }

    // everyVertexWritten: the build gives each vertex a position, texture coordinates and a
    // colour, so those channels need not be zeroed first.
    public void Allocate(int vertices, bool everyVertexWritten)
    {
        positions = everyVertexWritten ? OfLength(positions, vertices) : Zeroed(positions, vertices);
        texCoords = everyVertexWritten ? OfLength(texCoords, vertices) : Zeroed(texCoords, vertices);
        colors = everyVertexWritten ? OfLength(colors, vertices) : Zeroed(colors, vertices);
        texCoords2 = needUv2 ? Zeroed(texCoords2, vertices) : null;
        normals = needNormals ? Zeroed(normals, vertices) : null;
        tangents = needTangents ? Zeroed(tangents, vertices) : null;
        runStart = runEnd = 0;
    }

    // The count vertices from o on get the colour, now or with the run they continue; a range
    // outside the channel is filled at once, to fail where it would. The colour is read in place.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public void FillColor(int o, int count, ref Color32 c)
    {
        if (o == runEnd && runEnd > runStart && c.r == runColor.r && c.g == runColor.g && c.b == runColor.b && c.a == runColor.a)
        {
            runEnd = o + count;
            return;
        }
        FlushColors();
        if (o < 0 || count > colors.Length - o)
        {
            for (int i = o; i < o + count; i++)
                colors[i] = c;
            return;
        }
        runStart = o;
        runEnd = o + count;
        runColor = c;
    }

    // Writes the open run: its first vertices one at a time, the rest in blocks copied from the
    // part already written, each twice the one before.
    public void FlushColors()
    {
        Color32[] c = colors;
        int count = runEnd - runStart;
        int first = count < ShortRun ? count : ShortRun;
        for (int i = runStart; i < runStart + first; i++)
            c[i] = runColor;
        for (int done = first; done < count; done *= 2)
            System.Array.Copy(c, runStart, c, runStart + done, done < count - done ? done : count - done);
        runStart = runEnd;
    }

    static T[] OfLength<T>(T[] array, int length)
    {
        return array != null && array.Length == length ? array : new T[length];
    }

    static T[] Zeroed<T>(T[] array, int length)
    {
        if (array == null || array.Length != length)
            return new T[length];
        System.Array.Clear(array, 0, length);
        return array;
    }

    // The record's count vertices, read from its local positions at fromStart and written from o
    // on, placed by the matrix after its mesh scale; the local positions may be the channel itself.
    // Written with the matrix in locals: a struct call per vertex costs more than the vertex.
    public void Place(Vector3[] from, int fromStart, int o, int count, ref Matrix4x4 m, Kit2dBatchedSprite record, bool flattenDepth)
    {
        // The mesh scale folded into the matrix's first three columns.
        Vector3 k = record.meshScale;
        float m00 = m.e00 * k.x, m10 = m.e10 * k.x, m20 = m.e20 * k.x, m30 = m.e30 * k.x;
        float m01 = m.e01 * k.y, m11 = m.e11 * k.y, m21 = m.e21 * k.y, m31 = m.e31 * k.y;
        float m02 = m.e02 * k.z, m12 = m.e12 * k.z, m22 = m.e22 * k.z, m32 = m.e32 * k.z;
        float m03 = m.e03, m13 = m.e13, m23 = m.e23, m33 = m.e33;
        Vector3[] p = positions;
        int shift = fromStart - o;
        int end = o + count;
        if (m30 == 0 && m31 == 0 && m32 == 0 && m33 == 1)
        {
            // The last row is (0, 0, 0, 1): for a finite point w is exactly 1, so each coordinate
            // is its row's sum rounded once. The terms are formed in double, as float arithmetic
            // is, from the same float factors. Every coordinate of the point enters the first
            // row's sum, which is therefore finite only for a finite point; any other point takes
            // the projective path, where w is not 1.
            double a00 = m00, a01 = m01, a02 = m02, a03 = m03, a10 = m10, a11 = m11, a12 = m12, a13 = m13;
            double a20 = m20, a21 = m21, a22 = m22, a23 = m23;
            // The point is read and written in place, without copies of it.
            for (int i = o; i < end; i++)
            {
                ref Vector3 v = ref from[i + shift];
                double px = v.x, py = v.y, pz = v.z;
                double x = a00 * px + a01 * py + a02 * pz + a03;
                if (x - x != 0)
                {
                    PlaceProjective(v, p, i, m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33, flattenDepth);
                    continue;
                }
                ref Vector3 placed = ref p[i];
                placed.x = (float)x;
                placed.y = (float)(a10 * px + a11 * py + a12 * pz + a13);
                placed.z = flattenDepth ? 0 : (float)(a20 * px + a21 * py + a22 * pz + a23);
            }
        }
        else
        {
            for (int i = o; i < end; i++)
                PlaceProjective(from[i + shift], p, i, m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33,
                                flattenDepth);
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

    // Place for a record that is only moved, from finite points: batch and mesh scale one, and a
    // matrix that Moves. The product with the batch scale then has the same unit diagonal and
    // zeros, and as its translation the matrix's own plus zeros, which is +0 for a zero one; each
    // of Place's row sums is then the point's coordinate plus the translation's, the other terms
    // being zeros that change no sum. Each coordinate is read before it is written, so the points
    // may be the channel itself.
    public void PlaceMoved(Vector3[] from, int fromStart, int o, int count, ref Matrix4x4 m, bool flattenDepth)
    {
        // A zero translation is +0, chosen outright: the runtime folds an added +0 away. Each
        // float sum is formed in double and rounded once as it is stored, as a double sum cast
        // to float is, with one conversion fewer: the cast converts to float and back first.
        float tx = m.e03 == 0 ? 0 : m.e03, ty = m.e13 == 0 ? 0 : m.e13, tz = m.e23 == 0 ? 0 : m.e23;
        Vector3[] p = positions;
        int shift = fromStart - o;
        int end = o + count;
        for (int i = o; i < end; i++)
        {
            ref Vector3 v = ref from[i + shift];
            ref Vector3 placed = ref p[i];
            placed.x = v.x + tx;
            placed.y = v.y + ty;
            placed.z = v.z + tz;
        }
        if (flattenDepth)
        {
            for (int i = o; i < end; i++)
                p[i].z = 0;
        }
    }

    // The identity but for its translation, which is finite, up to the signs of its zeros; told
    // from one sum, without a branch per element. Each element's difference from the identity's,
    // squared in double, is zero only for an equal element, since no float's square underflows
    // in double; a sum of squares is zero only when all of them are, and NaN or infinite when an
    // element is. A translation element minus itself is zero when it is finite, NaN otherwise.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public static bool Moves(ref Matrix4x4 m)
    {
        double d0 = m.e00 - 1.0, d1 = m.e11 - 1.0, d2 = m.e22 - 1.0, d3 = m.e33 - 1.0;
        double diagonal = d0 * d0 + d1 * d1 + (d2 * d2 + d3 * d3);
        double a0 = m.e01, a1 = m.e02, a2 = m.e10, a3 = m.e12, a4 = m.e20, a5 = m.e21, a6 = m.e30, a7 = m.e31, a8 = m.e32;
        double others = a0 * a0 + a1 * a1 + a2 * a2 + (a3 * a3 + a4 * a4 + a5 * a5) + (a6 * a6 + a7 * a7 + a8 * a8);
        double t0 = m.e03, t1 = m.e13, t2 = m.e23;
        double translation = (t0 - t0) + (t1 - t1) + (t2 - t2);
        return diagonal + others + translation == 0;
    }

    // Whether count points from start are all finite: exactly when the sum of their coordinates
    // is, since a double sum of floats cannot overflow.
    public static bool AllFinite(Vector3[] points, int start, int count)
    {
        double sum = 0;
        for (int i = start; i < start + count; i++)
            sum += (double)points[i].x + points[i].y + points[i].z;
        return sum - sum == 0;
    }

    // The projective transform of Matrix4x4.TransformPointProjective, term for term and rounded
    // to float where it rounds.
    static void PlaceProjective(Vector3 point, Vector3[] p, int i, float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                                float m13, float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33,
                                bool flattenDepth)
    {
        float px = point.x, py = point.y, pz = point.z;
        float w = m30 * px + m31 * py + m32 * pz + m33;
        float reciprocal = 1f / w;
        float x = m00 * px + m01 * py + m02 * pz + m03;
        float y = m10 * px + m11 * py + m12 * pz + m13;
        float z = m20 * px + m21 * py + m22 * pz + m23;
        p[i].x = x * reciprocal;
        p[i].y = y * reciprocal;
        p[i].z = flattenDepth ? 0 : z * reciprocal;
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
