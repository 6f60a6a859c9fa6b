#include "Runtime/Filters/Renderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Filters/RendererComponentAccess.h"
#include "Runtime/Filters/RendererAnimationBinding.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Settings/TagManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr uint32_t kWillRenderObjectMask = 0x10;
constexpr TransferMetaFlags kHiddenInInspector = 1;
constexpr TransferMetaFlags kLightmapFieldFlags = 0x800001;

// Renderers whose scene node waits for the next flush, most recently linked first.
List<Renderer> s_TransformChanges;
// The instance ID of the hidden transform that places static batches without a root; 0 until
// one is needed. Held by ID, so that an object destroyed with everything else is not used again.
constinit int s_FallbackTransformID = 0;

Transform& GetFallbackRenderingTransform();
void DestroyFallbackRenderingTransform();
}

Renderer::Renderer(RendererType type, MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(type), m_TransformChangeNode(this)
{
    // An empty list with room for one index.
    m_SubsetIndices.assign_external(&m_InlineSubsetIndex, &m_InlineSubsetIndex + 1);
    m_SubsetIndices.clear();
}

Renderer::~Renderer()
{
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    m_TransformChangeNode.RemoveFromList();
}

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kHiddenInInspector);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kLightmapFieldFlags);
    transfer.Transfer(m_LightmapST, "m_LightmapTilingOffset", kLightmapFieldFlags);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kHiddenInInspector);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kHiddenInInspector);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayer, "m_SortingLayer", kHiddenInInspector);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHiddenInInspector);
}

IMPLEMENT_OBJECT_SERIALIZE(Renderer)

namespace
{
class RendererTransformChanges final : public IRendererTransformChanges
{
public:
    void FlushTransformChanges() override { Renderer::FlushTransformChanges(); }
};

RendererTransformChanges s_RendererTransformChanges;
}

void Renderer::InitializeClass()
{
    RegisterMessageCallback(ClassID(Renderer), kOnTransformChanged, &Renderer::OnTransformChanged);
    RegisterMessageCallback(ClassID(Renderer), kOnLayersChanged, &Renderer::OnLayersChanged);
    Seams::Set<IRendererTransformChanges>(&s_RendererTransformChanges);
    RegisterRendererComponents();
    CreateRendererAnimationBindings();
}

namespace
{
// Made at first use: while the classes start, game objects cannot take components yet.
Transform& GetFallbackRenderingTransform()
{
    if (Object* const existing = Object::IDToPointer(s_FallbackTransformID))
        return *static_cast<Transform*>(existing);
    Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    Object* const produced = Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault);
    Transform* const transform = static_cast<Transform*>(produced);
    transform->Reset();
    transform->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    gameObject->AddComponentInternal(transform);
    gameObject->SetHideFlags(kHideFlagHideAndDontSave);
    s_FallbackTransformID = transform->GetInstanceID();
    return *transform;
}

void DestroyFallbackRenderingTransform()
{
    Object* const existing = Object::IDToPointer(s_FallbackTransformID);
    s_FallbackTransformID = 0;
    if (existing == nullptr)
        return;
    if (Tamso::GameObject* const gameObject = static_cast<Transform*>(existing)->GetGameObject())
        DestroyGameObjectHierarchy(*gameObject);
}
}

void Renderer::CleanupClass()
{
    DestroyRendererAnimationBindings();
    Seams::Set<IRendererTransformChanges>(nullptr);
    UnregisterRendererComponents();
    DestroyFallbackRenderingTransform();
    s_TransformChanges.Clear();
}

void Renderer::OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->TransformChanged();
}

void Renderer::OnLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->UpdateSceneLayer();
}

void Renderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if ((awakeMode & kDidLoadFromDisk) == 0)
        SetVisible(m_HasContent);
    const Tamso::GameObject* const gameObject = GetGameObject();
    SetTransformChangePending(gameObject != nullptr && gameObject->IsActive());
    UpdateSortingKey();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    UpdateSubsetIndices();
}

void Renderer::ResetFromContext()
{
    SetMaterialCount(1);
}

void Renderer::MessageMaskChanged(uint32_t mask)
{
    Super::MessageMaskChanged(mask);
    RendererScene* const scene = GetRendererScenePtr();
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (m_SceneHandle != -1 && scene != nullptr && gameObject != nullptr)
        scene->GetNode(m_SceneHandle).needsCullCallback = (gameObject->GetSupportedMessages() & kWillRenderObjectMask) != 0;
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    RemoveFromScene();
    SetTransformChangePending(false);
}

// ---- the drawable interface ----

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEvent(kObjectEventBecameVisible);
    MessageData data;
    SendMessageToGameObject(kOnBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    // Outside a camera's pass the handlers may destroy this renderer.
    const int instanceID = GetInstanceID();
    MessageData data;
    SendMessageToGameObject(kOnBecameInvisible, data);
    if (Object::IDToPointer(instanceID) == this)
        InvokeEvent(kObjectEventBecameInvisible);
}

int Renderer::GetLayer() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

void Renderer::UpdateTransformInfo()
{
    const Transform& transform = GetRenderingTransform();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        info.invScale = 1.0f;
        info.transformType = transform.CalculateWorldMatrixCached(info.worldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(info.localAABB, info.worldMatrix, info.worldAABB);
    if (info.transformType == kNoScaleTransform)
        return;

    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    const TransformType split = transform.GetWorldMatrixWithScaleSplit(info.worldMatrix, scaleMatrix, uniformScale);
    info.invScale = 1.0f / uniformScale;
    if ((split & TransformTypeNonUniformScale) != 0)
    {
        UpdateLocalAABB();
        const AABB local = info.localAABB;
        TransformAABB(local, scaleMatrix, info.localAABB);
    }
}

int Renderer::GetSubsetIndex(int materialIndex) const
{
    if (m_SubsetIndices.empty())
        return materialIndex;
    return static_cast<int>(m_SubsetIndices[materialIndex]);
}

// ---- scene membership ----

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetVisible(m_HasContent);
}

bool Renderer::ShouldBeInScene() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return m_Enabled && m_HasContent && gameObject != nullptr && gameObject->IsActive();
}

void Renderer::SetVisible(bool visible)
{
    m_HasContent = visible;
    const bool should = ShouldBeInScene();
    const bool is = m_SceneHandle != -1;
    if (should == is)
        return;
    if (should)
    {
        SetTransformChangePending(true);
        return;
    }
    RemoveFromScene();
    SetTransformChangePending(false);
    InvokeEvent(kObjectEventBecameInvisible);
}

void Renderer::SetTransformChangePending(bool pending)
{
    if (!pending)
        m_TransformChangeNode.RemoveFromList();
    else if (!m_TransformChangeNode.IsInList())
        s_TransformChanges.PushFront(m_TransformChangeNode);
}

void Renderer::FlushTransformChanges()
{
    ListNode<Renderer>* node = s_TransformChanges.Begin();
    while (node != s_TransformChanges.End())
    {
        ListNode<Renderer>* const next = node->GetNext();
        node->RemoveFromList();
        node->GetOwner()->UpdateRenderer();
        node = next;
    }
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    const bool wasVisible = IsVisibleInScene();
    if (RendererScene* const scene = GetRendererScenePtr())
        scene->RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        RendererBecameInvisible();
}

void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    RendererScene* const scene = GetRendererScenePtr();
    if (scene == nullptr)
        return;
    if (m_SceneHandle == -1)
        m_SceneHandle = scene->AddRenderer(*this);
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    RendererScene* const scene = GetRendererScenePtr();
    if (m_SceneHandle == -1 || scene == nullptr)
        return;
    GetWorldAABB(scene->GetBounds(m_SceneHandle));
    SceneNode& node = scene->GetNode(m_SceneHandle);
    node.dirtyAABB = false;
    const Tamso::GameObject* const gameObject = GetGameObject();
    node.needsCullCallback = gameObject != nullptr && (gameObject->GetSupportedMessages() & kWillRenderObjectMask) != 0;
    node.layer = static_cast<uint32_t>(GetLayer());
    UpdateLODInfo();
}

void Renderer::UpdateLODInfo()
{
    RendererScene* const scene = GetRendererScenePtr();
    if (m_SceneHandle == -1 || scene == nullptr)
        return;
    SceneNode& node = scene->GetNode(m_SceneHandle);
    node.lodGroup = m_LODGroupIndex;
    node.lodIndexMask = m_LODMask;
}

void Renderer::SetLODInfo(int groupIndex, uint8_t levelMask)
{
    m_LODGroupIndex = groupIndex;
    m_LODMask = levelMask;
    UpdateLODInfo();
}

void Renderer::UpdateSceneLayer()
{
    RendererScene* const scene = GetRendererScenePtr();
    if (m_SceneHandle != -1 && scene != nullptr)
        scene->GetNode(m_SceneHandle).layer = static_cast<uint32_t>(GetLayer());
}

void Renderer::BoundsChanged()
{
    SetBoundsDirty();
    RendererScene* const scene = GetRendererScenePtr();
    if (m_SceneHandle != -1 && scene != nullptr)
        scene->SetDirty(m_SceneHandle);
}

void Renderer::TransformChanged()
{
    SetTransformDirty();
    BoundsChanged();
}

// ---- transforms ----

Transform& Renderer::GetRenderingTransform() const
{
    if (!m_SubsetIndices.empty())
    {
        if (Transform* const root = m_StaticBatchRoot)
            return *root;
        return GetFallbackRenderingTransform();
    }
    return *GetGameObject()->GetTransform();
}

Matrix4x4f Renderer::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    GetRenderingTransform().GetWorldToLocalMatrix(matrix);
    return matrix;
}

Matrix4x4f Renderer::GetLocalToWorldMatrix() const
{
    Matrix4x4f matrix;
    GetRenderingTransform().GetLocalToWorldMatrix(matrix);
    return matrix;
}

Vector3f Renderer::GetLightProbePosition(const Vector3f& defaultPosition) const
{
    Object* const anchor = PPtrToObject(m_LightProbeAnchor.GetInstanceID());
    if (anchor != nullptr && Object::IsDerivedFromClassID(anchor->GetClassID(), ClassID(Transform)))
        return static_cast<Transform*>(anchor)->GetPosition();
    return defaultPosition;
}

// ---- materials ----

void Renderer::SetMaterial(PPtr<Tamso::Material> material, int index)
{
    if (index < 0 || index >= GetMaterialCount())
    {
        ErrorStringObject("Material index is out of range of the renderer's materials", this);
        return;
    }
    m_Materials[index] = material;
}

void Renderer::SetMaterialCount(int count)
{
    const size_t wanted = static_cast<size_t>(count < 0 ? 0 : count);
    if (wanted == m_Materials.size())
        return;
    m_Materials.resize_initialized(wanted, PPtr<Tamso::Material>());
    UpdateSubsetIndices();
    BoundsChanged();
}

Tamso::Material* Renderer::GetInstantiatedMaterial(int index)
{
    if (index < 0)
        return nullptr;
    Tamso::Material* const shared = index < GetMaterialCount() ? static_cast<Tamso::Material*>(m_Materials[index]) : nullptr;
    Tamso::Material* const instance = Tamso::Material::InstantiateForOwner(shared, this);
    if (instance == nullptr || instance == shared)
        return instance;
    SetMaterialCount(std::max(GetMaterialCount(), index + 1));
    m_Materials[index] = instance;
    return instance;
}

void Renderer::UpdateSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t previous = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    for (size_t i = previous; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    BoundsChanged();
}

void Renderer::SetSubsetIndex(int index, int subset)
{
    if (index < 0 || index >= GetMaterialCount())
    {
        ErrorStringObject("Subset index is out of range of the renderer's materials", this);
        return;
    }
    if (subset < 0)
    {
        ErrorStringObject("A subset index can't be negative", this);
        return;
    }
    // A list made while there were fewer materials grows first; a new slot draws its own index.
    const size_t made = m_SubsetIndices.size();
    if (made < m_Materials.size())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = made; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    m_SubsetIndices[index] = static_cast<uint32_t>(subset);
    BoundsChanged();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    BoundsChanged();
}

// ---- lightmap, shadows, probes, sorting ----

void Renderer::SetLightmapIndexInt(int index)
{
    BaseRenderer::SetLightmapIndexInt(index);
    if (index < -1 || index > 255)
        m_LightmapIndex = kNoLightmapIndex;
}

void Renderer::SetLightmapTilingOffset(const Vector4f& tilingOffset)
{
    if (tilingOffset.x != m_LightmapST.x || tilingOffset.y != m_LightmapST.y || tilingOffset.z != m_LightmapST.z ||
        tilingOffset.w != m_LightmapST.w)
        m_LightmapST = tilingOffset;
}

unsigned Renderer::GetSortingLayerID() const
{
    return m_SortingLayer == 0 ? 0u : GetSortingLayerUserID(m_SortingLayer);
}

void Renderer::SetSortingLayerValue(int16_t value)
{
    if (value == m_SortingLayer)
        return;
    m_SortingLayer = value;
    UpdateSortingKey();
}

void Renderer::SetSortingLayerID(unsigned uniqueID)
{
    SetSortingLayerValue(uniqueID == 0 ? 0 : static_cast<int16_t>(GetSortingLayerIndexFromUserID(uniqueID)));
}

EngineString Renderer::GetSortingLayerName() const
{
    return m_SortingLayer == 0 ? EngineString() : ::GetSortingLayerName(m_SortingLayer);
}

void Renderer::SetSortingLayerName(const EngineString& name)
{
    SetSortingLayerID(GetSortingLayerUserID(GetSortingLayerIndexFromName(name)));
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    UpdateSortingKey();
}

void RegisterRendererClass()
{
    RegisterClassImplementation<Renderer>(&Renderer::InitializeClass, nullptr, &Renderer::CleanupClass);
}
