using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Skinned mesh renderers: their mesh, bones, bounds and blend-shape weights.
    public static class SkinnedMeshCases
    {
        public static IEnumerator Renderers(CaseTable t)
        {
            GameObject gameObject = new GameObject("Skinned");
            SkinnedMeshRenderer skinned = gameObject.AddComponent<SkinnedMeshRenderer>();
            Mesh mesh = MeshCases.Quad();
            RenderingProbe.SetBlendShapeNames(mesh, new string[] { "Smile", "Blink" });
            skinned.sharedMesh = mesh;
            t.True("the mesh", skinned.sharedMesh == mesh);
            t.Equal("no weight for -1", skinned.GetBlendShapeWeight(-1), 0f);
            skinned.SetBlendShapeWeight(1, 40f);
            t.Equal("a weight set", skinned.GetBlendShapeWeight(1), 40f);
            t.Equal("the ones before it are 0", skinned.GetBlendShapeWeight(0), 0f);
            RenderingProbe.ClearLog();
            skinned.SetBlendShapeWeight(2, 1f);
            t.Equal("past the blend shapes", RenderingProbe.Count("Array index (2) is out of bounds (size=2)"), 1);

            Transform bone = new GameObject("Bone").transform;
            skinned.bones = new Transform[] { bone, null };
            Transform[] bones = skinned.bones;
            t.True("a null bone stays an empty place", bones.Length == 2 && bones[0] == bone && bones[1] == null);
            skinned.bones = null;
            t.Equal("a null array sets none", skinned.bones.Length, 0);
            skinned.rootBone = bone;
            t.True("the root bone", skinned.rootBone == bone);
            skinned.rootBone = null;
            t.True("none", skinned.rootBone == null);
            skinned.quality = SkinQuality.Bone2;
            t.Equal("the quality as stored", skinned.quality, SkinQuality.Bone2);

            skinned.updateWhenOffscreen = false;
            Bounds box = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(4f, 4f, 4f));
            skinned.localBounds = box;
            t.Exact("the bounds set while not updated offscreen", skinned.localBounds, box);
            skinned.updateWhenOffscreen = true;
            t.True("the switch", skinned.updateWhenOffscreen);
            t.Raises<NullReferenceException>("baking into null", "", () => skinned.BakeMesh(null));
            yield return null;
        }
    }
}
