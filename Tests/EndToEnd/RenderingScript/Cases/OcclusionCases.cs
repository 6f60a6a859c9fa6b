using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The occlusion area's box and the portal's open state, and both once destroyed.
    public static class OcclusionCases
    {
        public static IEnumerator Destroyed(CaseTable t)
        {
            GameObject holder = new GameObject("Occlusion");
            OcclusionArea area = holder.AddComponent<OcclusionArea>();
            OcclusionPortal portal = holder.AddComponent<OcclusionPortal>();
            area.center = new Vector3(1f, 2f, 3f);
            t.Exact("the area's centre", area.center, new Vector3(1f, 2f, 3f));
            portal.open = false;
            t.True("the portal closed", !portal.open);
            TamsoEngine.Object.DestroyImmediate(area);
            TamsoEngine.Object.DestroyImmediate(portal);
            t.Raises<NullReferenceException>("a destroyed area's centre", () => { Vector3 unused = area.center; });
            t.Raises<NullReferenceException>("setting it", () => area.center = Vector3.Zero);
            t.Raises<NullReferenceException>("a destroyed portal's open state", () => { bool unused = portal.open; });
            t.Raises<NullReferenceException>("setting it", () => portal.open = true);
            TamsoEngine.Object.DestroyImmediate(holder);
            yield return null;
        }
    }
}
