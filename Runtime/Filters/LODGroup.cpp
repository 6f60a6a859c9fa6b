/*
 * Keeps a level-of-detail group, its record in the LOD group manager and the renderers it claims
 * in step. Register obtains a record and then claims the renderers; Unregister releases them in
 * the opposite order. The record index tells the state: -1 is unregistered, 0 is registered but
 * disabled, and a positive value is a live record. Setters that affect the record re-register the
 * group, while transform messages update the record in place.
 */
#include "Runtime/Filters/LODGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Filters/LODGroupManager.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// The record index and the list of claimed renderers are not transferred. They are run-time state
// that Register builds again after loading.
template<class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint", kMetaFlagCompactVector);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagHidden);
    // m_Enabled is a single bool, so the alignment after it lets the next transferred data start
    // on an aligned position.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

LODGroup::LODGroup(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

LODGroup::~LODGroup()
{
    // Claimed renderers point back at this group and the manager's record does too, so both links
    // must be cut before the memory goes.
    Unregister();
}

void LODGroup::InitializeClass()
{
    // The manager has to exist before a group registers; without one, Register falls back to index
    // 0.
    CreateLODGroupManager();
    RegisterMessageCallback(kClassID, kOnTransformChanged, &LODGroup::OnTransformChangedMessage, kMessageParamInt);
}

void LODGroup::CleanupClass()
{
    DestroyLODGroupManager();
}

void LODGroup::OnTransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<LODGroup*>(receiver)->OnTransformChanged(int(data.data));
}

void LODGroup::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Loading may have replaced the levels of a group that is already registered, so the old
    // claims are dropped first. A group on an inactive object stays at -1.
    Unregister();
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        Register();
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // Level masks are eight bits wide, one bit for each level, so further levels could not be
    // represented.
    if (m_LODs.size() > LODGroupManager::kMaximumLODLevels)
        m_LODs.resize(LODGroupManager::kMaximumLODLevels);
}

void LODGroup::Reset()
{
    Super::Reset();
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = 1.0f;
    m_LODs.clear();
}

void LODGroup::ResetFromContext()
{
    Super::ResetFromContext();
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD level;
        // The levels are appended to whatever m_LODs holds. With a world size of 1 these heights
        // become manager thresholds of about 1.67, 3.33 and 10.
        level.screenRelativeHeight = height;
        m_LODs.push_back(level);
    }
}

void LODGroup::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Unregister();
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    ReRegister();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    ReRegister();
}

void LODGroup::SetLODs(const LODs& lods)
{
    m_LODs = lods;
    // The same limit as in CheckConsistency, repeated because script or editor callers do not pass
    // through loading.
    if (m_LODs.size() > LODGroupManager::kMaximumLODLevels)
        m_LODs.resize(LODGroupManager::kMaximumLODLevels);
    ReRegister();
}

void LODGroup::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // The flag must change before Register runs, since Register reads it to choose between a
    // manager record and index 0. Either way the renderers are claimed again and receive the new
    // index.
    m_Enabled = enabled;
    Unregister();
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        Register();
}

void LODGroup::RecalculateBounds()
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    Matrix4x4f worldToLocal;
    transform->GetWorldToLocalMatrix(worldToLocal);
    // The box starts inside out, so the first renderer's corners replace both ends without a
    // special case.
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f low(infinity, infinity, infinity);
    Vector3f high(-infinity, -infinity, -infinity);
    for (const LOD& lod : m_LODs)
    {
        for (const LODRenderer& entry : lod.renderers)
        {
            Renderer* const renderer = entry.renderer;
            Tamso::GameObject* const owner = renderer != nullptr ? renderer->GetGameObject() : nullptr;
            // Empty references, and renderers whose object yields no bounds, are passed over and
            // do not pull the box towards the origin.
            if (owner == nullptr)
                continue;
            AABB local;
            if (!CalculateLocalAABB(*owner, local))
                continue;
            Matrix4x4f rendererToWorld;
            renderer->GetRenderingTransform().GetLocalToWorldMatrix(rendererToWorld);
            Matrix4x4f rendererToGroup;
            MultiplyMatrices4x4(&worldToLocal, &rendererToWorld, &rendererToGroup);
            AABB box;
            // The box is taken from the renderer's space to the world and then into the group's
            // space, so renderers under different transforms can be merged.
            TransformAABBByCorners(local, rendererToGroup, box);
            low = Min(low, box.GetMin());
            high = Max(high, box.GetMax());
        }
    }
    Vector3f point(0.0f, 0.0f, 0.0f);
    float size = 1.0f;
    // If no renderer contributed, the ends are still infinite and the defaults stand. Otherwise
    // boxes spanning -1 to 1 and 2 to 4 on x merge to -1 to 4, giving a centre of 1.5 and a span
    // of 5.
    if (low.x != infinity && high.x != -infinity)
    {
        point = (low + high) * 0.5f;
        const Vector3f span = high - low;
        size = std::max(span.x, std::max(span.y, span.z));
    }
    SetLocalReferencePoint(point);
    const float scale = GetWorldSpaceScale();
    if (scale > 1e-4f)
        size /= scale;
    SetSize(size);
}

void LODGroup::ForceLOD(int index)
{
    // A negative index passes the first test on purpose of the mask below, where it becomes 0, the
    // value that means no forcing.
    if (index >= GetLODCount() || m_LODGroupIndex < 0 || GetLODGroupManagerPtr() == nullptr)
    {
        WarningStringObject("SetLODs: Attempting to force a LOD outside the number available LODs", this);
        return;
    }
    // Level 2 gives mask 4. The upper test keeps the shift within the width of the integer.
    const int mask = index < 0 || index >= 32 ? 0 : int(1u << index);
    if (m_LODGroupIndex > 0)
        GetLODGroupManager().SetForcedMask(m_LODGroupIndex, mask);
}

float LODGroup::GetWorldSpaceScale() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return 1.0f;
    const Vector3f scale = transform->GetWorldScaleLossy();
    // Absolute values are needed because mirroring makes components negative: a scale of (-3, 1,
    // 2) gives 3.
    return std::max(std::max(std::fabs(scale.x), std::fabs(scale.y)), std::fabs(scale.z));
}

void LODGroup::GetLODInfo(const Renderer& renderer, int& groupIndex, uint8_t& mask) const
{
    mask = 0;
    const int id = renderer.GetInstanceID();
    for (size_t i = 0; i < m_LODs.size(); ++i)
    {
        for (const LODRenderer& entry : m_LODs[i].renderers)
        {
            // Compares instance IDs, so entries need not be resolved to objects. A renderer listed
            // in levels 0 and 2 gets mask 1 | 4 = 5.
            if (entry.renderer.GetInstanceID() == id)
                mask = uint8_t(mask | (1u << i));
        }
    }
    groupIndex = m_LODGroupIndex;
}

// Fills the gap with the last entry, so the order of the list is not kept. Only the list changes;
// the renderer's own group pointer and mask are not touched here. An unknown renderer is ignored.
void LODGroup::RemoveRenderer(Renderer& renderer)
{
    const auto found = std::find(m_Renderers.begin(), m_Renderers.end(), &renderer);
    if (found == m_Renderers.end())
        return;
    *found = m_Renderers.back();
    m_Renderers.resize_uninitialized(m_Renderers.size() - 1);
}

// Called by the manager when it adds this group and when it moves the group's record to another
// slot. Claimed renderers hold a copy of the index, so they are updated at once and keep their
// masks.
void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    for (Renderer* renderer : m_Renderers)
        renderer->SetLODInfo(index, renderer->GetLODMask());
}

void LODGroup::Register()
{
    LODGroupManager* const manager = GetLODGroupManagerPtr();
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // AddLODGroup sets m_LODGroupIndex through SetLODGroupIndex, so it must run before
    // RegisterRenderers passes that index on. The size is handed over in world units.
    if (m_Enabled && manager != nullptr && transform != nullptr)
        manager->AddLODGroup(*this, transform->TransformPoint(m_LocalReferencePoint), GetWorldSpaceScale() * m_Size);
    else
        m_LODGroupIndex = 0;
    RegisterRenderers();
}

void LODGroup::RegisterRenderers()
{
    for (size_t i = 0; i < m_LODs.size(); ++i)
    {
        const uint8_t bit = uint8_t(1u << i);
        for (const LODRenderer& entry : m_LODs[i].renderers)
        {
            Renderer* const renderer = entry.renderer;
            if (renderer == nullptr)
                continue;
            LODGroup* const owner = renderer->GetLODGroup();
            // The first level that lists a renderer claims it and stores it once; later levels of
            // this group only add their bit. A renderer held by another group stays there, and a
            // warning names both groups.
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                m_Renderers.push_back(renderer);
                renderer->SetLODInfo(m_LODGroupIndex, bit);
            }
            else if (owner == this)
                renderer->SetLODInfo(m_LODGroupIndex, uint8_t(renderer->GetLODMask() | bit));
            else
            {
                WarningStringObject(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                                 renderer->GetName(), GetName(), owner->GetName())
                                        .c_str(),
                                    renderer);
            }
        }
    }
}

void LODGroup::ClearRenderers()
{
    for (Renderer* renderer : m_Renderers)
    {
        renderer->SetLODGroup(nullptr);
        renderer->SetLODInfo(0, 0);
    }
    m_Renderers.clear();
}

void LODGroup::Unregister()
{
    if (m_LODGroupIndex == -1)
        return;
    // The renderers are released first because RemoveLODGroup sets this group's index to -1, which
    // SetLODGroupIndex would otherwise pass on to them. Index 0 has no record to remove.
    ClearRenderers();
    if (m_LODGroupIndex != 0 && GetLODGroupManagerPtr() != nullptr)
        GetLODGroupManager().RemoveLODGroup(*this);
    m_LODGroupIndex = -1;
}

// Does nothing for an unregistered group, so setters can be used before activation. A registered
// group gets a fresh record, which starts without a forced level.
void LODGroup::ReRegister()
{
    if (m_LODGroupIndex == -1)
        return;
    Unregister();
    Register();
}

void LODGroup::OnTransformChanged(int flags)
{
    LODGroupManager* const manager = GetLODGroupManagerPtr();
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // Groups at -1 or 0 own no record; they pick up the current position when they next register.
    if (m_LODGroupIndex <= 0 || manager == nullptr || transform == nullptr)
        return;
    const Vector3f point = transform->TransformPoint(m_LocalReferencePoint);
    // Scale changes the world size and with it each threshold, so the record is refilled. Moving
    // or rotating only shifts the reference point, which is much cheaper to store.
    if ((flags & TransformChangeScale) != 0)
        manager->UpdateLODGroupParameters(m_LODGroupIndex, *this, point, GetWorldSpaceScale() * m_Size);
    else
        manager->SetWorldReferencePoint(m_LODGroupIndex, point);
}

void RegisterLODGroupClass()
{
    RegisterClassImplementation<LODGroup>(&LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass);
}
