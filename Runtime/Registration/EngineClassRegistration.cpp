#include "Runtime/Registration/EngineClassRegistration.h"

#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Effects/Halo.h"
#include "Runtime/Camera/Effects/LensFlare.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Camera/Culling/OcclusionArea.h"
#include "Runtime/Camera/Culling/OcclusionPortal.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Effects/Projector.h"
#include "Runtime/Camera/Effects/Skybox.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Filters/Pipeline.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/NavMesh/NavigationModule.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Lines/LineRenderer.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/Lines/TrailRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TagManager.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"

void SupplyEngineClassImplementations()
{
    RegisterMasterServerInterfaceClass();
    RegisterNetworkManagerClass();
    RegisterNetworkViewClass();
    RegisterSceneClasses();
    RegisterTimeManagerClass();
    RegisterInputManagerClass();
    RegisterTagManagerClass();
    RegisterBuildSettingsClass();
    RegisterQualitySettingsClass();
    RegisterPlayerSettingsClass();
    RegisterPreloadDataClass();
    RegisterAssetBundleClass();
    RegisterMonoManagerClass();
    RegisterResourceManagerClass();
    RegisterMeshClass();
    RegisterCameraClass();
    RegisterLightClass();
    RegisterFlareClass();
    RegisterLightProbesClass();
    RegisterHaloClasses();
    RegisterLensFlareClasses();
    RegisterFontClass();
    RegisterTextMeshClass();
    RegisterGUIElementClass();
    RegisterGUILayerClass();
    RegisterGUITextClass();
    RegisterGUITextureClass();
    RegisterSceneSettingsClass();
    RegisterGraphicsSettingsClass();
    RegisterOcclusionAreaClass();
    RegisterOcclusionPortalClass();
    RegisterRenderSettingsClass();
    RegisterSkyboxClass();
    RegisterProjectorClass();
    RegisterRendererClass();
    RegisterMeshRendererClass();
    RegisterSkinnedMeshRendererClass();
    RegisterSpriteRendererClass();
    RegisterLODGroupClass();
    RegisterMeshFilterClass();
    RegisterPipelineClass();
    RegisterWindZoneClass();
    RegisterParticleSystemClass();
    RegisterParticleSystemRendererClass();
    RegisterParticleEmitterClass();
    RegisterEllipsoidParticleEmitterClass();
    RegisterMeshParticleEmitterClass();
    RegisterParticleAnimatorClass();
    RegisterWorldParticleColliderClass();
    RegisterParticleRendererClass();
    RegisterLineRendererClass();
    RegisterTrailRendererClass();
    RegisterShaderClasses();
    SupplyPhysicsClassImplementations();
    InstallPhysicsModule();
    SupplyPhysics2DClassImplementations();
    InstallPhysics2DModule();
    SupplyNavigationClassImplementations();
    InstallNavigationModule();
    InstallLegacyAnimationModule();
    RegisterTerrainColliderClass();
    InstallTerrainModule();
}
