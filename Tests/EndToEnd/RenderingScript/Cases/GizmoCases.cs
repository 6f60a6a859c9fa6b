using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Gizmos keep no state and draw nothing in the player.
    public static class GizmoCases
    {
        public static IEnumerator Calls(CaseTable t)
        {
            Gizmos.color = Color.Red;
            t.Exact("the colour reads white", Gizmos.color, new Color(1f, 1f, 1f, 1f));
            Gizmos.matrix = Matrix4x4.TRS(Vector3.One, Quaternion.Identity, Vector3.One);
            t.Exact("the matrix the identity", Gizmos.matrix, Matrix4x4.Identity);
            RenderingProbe.ClearLog();
            Gizmos.DrawLine(Vector3.Zero, Vector3.One);
            Gizmos.DrawRayLine(new Ray(Vector3.Zero, Vector3.One));
            Gizmos.DrawRayLine(Vector3.Zero, Vector3.One);
            Gizmos.DrawWireSphere(Vector3.Zero, -1f);
            Gizmos.DrawSphere(Vector3.Zero, 1f);
            Gizmos.DrawWireCube(Vector3.Zero, Vector3.One);
            Gizmos.DrawCube(Vector3.Zero, Vector3.One);
            Gizmos.DrawIcon(Vector3.Zero, null);
            Gizmos.DrawIcon(Vector3.Zero, "Icon", false);
            Gizmos.DrawGUITexture(new Rect(0f, 0f, 1f, 1f), null);
            Gizmos.DrawGUITexture(new Rect(0f, 0f, 1f, 1f), null, 1, 2, 3, 4);
            Gizmos.DrawFrustum(Vector3.Zero, 60f, 100f, 0.3f, 1.5f);
            t.Text("every drawing call returns without a word", RenderingProbe.LogText(), "");
            yield return null;
        }
    }
}
