/*
 * Works out how each near tree looks in the current frame and writes the result into the property
 * blocks of its sub-mesh renderers. ShadeMeshTrees drives it: for each tree in m_MeshTrees it
 * takes the fade from TreeCrossFade, the bend from TreeBendRotation and the colour from TreeTint,
 * which are plain functions of their arguments. The tree list, the draw distances, the renderer
 * ranges and each instance's camera distance are read here and not computed, so they must be up to
 * date before it runs. One m_PropertyBlock is shared by all the renderers and filled anew for
 * each.
 */
#include "Runtime/Terrain/TreeShading.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/SceneNode.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kLightmappedTreeIndex = 254;

struct MeshTreeProperties
{
    FastPropertyName bendTree;
    FastPropertyName color;
    FastPropertyName cutoff;
    FastPropertyName scale;
    FastPropertyName squashPlaneNormal;
    FastPropertyName squashAmount;
    FastPropertyName wind;
};

const MeshTreeProperties& GetMeshTreeProperties()
{
    // Filled on the first call and kept, so the names are not looked up again for each tree or
    // frame.
    static const MeshTreeProperties properties = [] {
        MeshTreeProperties names;
        names.bendTree.Init("_TerrainEngineBendTree");
        names.color.Init("_Color");
        names.cutoff.Init("_Cutoff");
        names.scale.Init("_Scale");
        names.squashPlaneNormal.Init("_SquashPlaneNormal");
        names.squashAmount.Init("_SquashAmount");
        names.wind.Init("_Wind");
        return names;
    }();
    return properties;
}
}

float TreeCrossFade(float meshDistance, float fadeLength, float cameraSqrDistance)
{
    // Also keeps the division below away from a zero length.
    if (fadeLength < 1e-6f)
        return 1.0f;
    // With mesh distance 50 and fade length 10, a tree 57.5 away gets u = 0.25 and a fade of
    // 0.1875 - 0.03125 = 0.15625. Up to 50 the clamp makes u, and so the result, exactly 1.
    const float u = std::clamp((meshDistance + fadeLength - std::sqrt(cameraSqrDistance)) / fadeLength, 0.0f, 1.0f);
    return 3.0f * u * u - 2.0f * u * u * u;
}

Quaternionf TreeBendRotation(const Vector4f& wind, float bendFactor, float fade, const Vector3f& base, float time)
{
    Quaternionf bend = Quaternionf::identity();
    const float magnitude = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    if (magnitude > 1e-5f)
    {
        // The axis lies flat and at right angles to the wind: wind along +x gives (0, 0, -1),
        // which tips the tree's top toward +x. The angle is 7 degrees per unit of wind, so
        // strength 2 at bend factor 1 and fade 1 gives 14.
        const Vector3f axis(wind.z / magnitude, 0.0f, -wind.x / magnitude);
        bend = AxisAngleToQuaternion(axis, 7.0f * magnitude * bendFactor * fade * kDegreesToRadians);
    }
    // Time scrolls the noise, while the base position gives trees at different places a different
    // phase.
    const float noiseX = PerlinNoise2D(base.x * 0.22f - time * 4.7f, base.x * 9.005f);
    const float noiseZ = PerlinNoise2D(base.z * 0.22f - time * 4.3f, base.z * 9.005f);
    // At fade 0 both bend and sway vanish, so a tree stands still where it hands over to its
    // billboard.
    const float k = fade * bendFactor * 0.5f * wind.w;
    // Noise from -0.69 to 0.793 is mapped to 0..1 before it is scaled.
    const Quaternionf sway = EulerToQuaternion(
        Vector3f((noiseX + 0.69f) / 1.483f * 0.7f * k, 0.0f, (noiseZ + 0.69f) / 1.483f * 0.5f * k));
    return bend * sway;
}

ColorRGBAf TreeTint(const ColorRGBA32& color, const ColorRGBA32& lightmapColor)
{
    // Adding 1 to l lets 255 keep the colour unchanged: 200 x 256 >> 8 = 200, while l = 127 gives
    // 100.
    const auto channel = [](uint8_t c, uint8_t l) { return float((int(c) * (int(l) + 1)) >> 8) / 255.0f; };
    return ColorRGBAf(channel(color.r, lightmapColor.r), channel(color.g, lightmapColor.g),
                      channel(color.b, lightmapColor.b), channel(color.a, lightmapColor.a));
}

void TreeRenderer::ShadeMeshTrees(const Camera& camera, int layer)
{
    const MeshTreeProperties& names = GetMeshTreeProperties();
    const Vector3f forward = camera.GetGameObject()->GetTransform()->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    const TimeManager* const timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? float(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    const float angleFactor = m_Imposters->IsSupported() ? m_Imposters->GetBillboardFactors().angle : 1.0f;
    const int lightmapIndex = m_LightmapIndex != -1 ? kLightmappedTreeIndex : -1;
    const TerrainVector<TreeInstance>& instances = m_Database->GetInstances();
    for (const int tree : m_MeshTrees)
    {
        const TreeInstance& instance = instances[size_t(tree)];
        const TreeDatabase::Prototype* const prototype = m_Database->FindPrototype(instance.index);
        const Mesh* const mesh = prototype != nullptr ? static_cast<Mesh*>(prototype->mesh) : nullptr;
        const TreeRendererRange& range = m_RendererRanges[size_t(tree)];
        // A tree without a mesh or renderers has nothing to set, and first -1 must not reach the
        // node index below.
        if (mesh == nullptr || range.first < 0 || range.count == 0)
            continue;
        const Vector3f base = TreeBasePosition(instance, Placement());
        const float ws = instance.widthScale;
        const float hs = instance.heightScale;
        const float fade = TreeCrossFade(m_Distances.meshDistance, m_Distances.fadeLength, instance.cameraSqrDistance);
        const Vector3f& e = prototype->bounds.GetExtent();
        const Vector4f wind = ComputeTotalWind(AABB(base, Vector3f(ws * e.x, hs * e.y, ws * e.z)));
        Matrix4x4f bend;
        QuaternionToMatrix4x4(TreeBendRotation(wind, prototype->bendFactor, fade, base, time), bend);
        const ColorRGBAf tint = TreeTint(instance.color, instance.lightmapColor);
        // A tree that is still fading neither casts nor receives shadows. The exact comparison
        // works because TreeCrossFade returns exactly 1 before the fade starts.
        const bool shadows = fade >= 1.0f;
        const float scale[4] = {ws, hs, ws, 1.0f};
        // The fourth component is half the scaled tree width: width 4 at scale 1.5 and angle
        // factor 1 gives 3.
        const float squashPlane[4] = {forward.x, forward.y, forward.z, prototype->treeWidth * ws * 0.5f * angleFactor};
        // The smallest count wins, so that s stays inside the mesh, the materials and this tree's
        // own nodes.
        const size_t count = std::min({size_t(mesh->GetSubMeshCount()), prototype->materials.size(), size_t(range.count)});
        for (size_t s = 0; s < count; ++s)
        {
            m_PropertyBlock.Clear();
            m_PropertyBlock.AddMatrix(names.bendTree.index, bend.GetPtr());
            m_PropertyBlock.AddColor(names.color.index, prototype->originalColors[s] * tint);
            m_PropertyBlock.AddFloat(names.cutoff.index, 0.5f / prototype->halfOverCutoff[s]);
            m_PropertyBlock.AddVector(names.scale.index, scale);
            m_PropertyBlock.AddVector(names.squashPlaneNormal.index, squashPlane);
            m_PropertyBlock.AddFloat(names.squashAmount.index, TreeSquashAmount(fade));
            m_PropertyBlock.AddVector(names.wind.index, wind.GetPtr());
            SceneNode& node = m_RendererNodes[size_t(range.first) + s];
            // The cast is unchecked, so the nodes in a tree's range must hold intermediate
            // renderers.
            IntermediateRenderer& renderer = *static_cast<IntermediateRenderer*>(node.renderer);
            renderer.SetLayer(layer);
            renderer.SetCastShadows(shadows);
            renderer.SetReceiveShadows(shadows);
            renderer.SetLightmapIndexInt(lightmapIndex);
            renderer.SetPropertyBlock(m_PropertyBlock);
            // The node carries its own layer, which has to agree with the one set on the renderer.
            node.layer = uint32_t(layer);
        }
    }
}
