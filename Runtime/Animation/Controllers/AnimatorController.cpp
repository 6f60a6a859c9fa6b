#include "Runtime/Animation/Controllers/AnimatorController.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Stored/ControllerConstantTransfer.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Stored/NameTableTransfer.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The stored size only hints at the memory a block takes: its reservation never exceeds this
// many times the bytes left in the stream (plus one allocator block), so that a damaged size
// cannot take the memory; a block that needs more chains further blocks.
constexpr uint64_t kControllerBytesPerStoredByte = 4;

void ForwardMotionChange(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorController*>(receiver)->SendMessageToUsers(kOnDidModifyAnimatorController);
}

velmoro::ControllerConstant* ConstructControllerRoot(velmoro::memory::Allocator& allocator)
{
    return velmoro::memory::NewRecord<velmoro::ControllerConstant>(allocator, 4);
}
}

AnimatorController::AnimatorController(MemLabelId label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(kAllocatorBlockSize)
{
}

AnimatorController::~AnimatorController()
{
    SendMessageToUsers(kOnDidModifyAnimatorController);
    // The users were told; the base has nothing left to tell them.
    GetUserList().Clear();
    m_TOS.clear();
    m_AnimationSetBindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Reset();
}

void AnimatorController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &ForwardMotionChange);
}

template<class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer>)
    {
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        TransferController(transfer);
        TransferNameTable(m_TOS, transfer);
    }
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)

// The block is stored inline as the root record's fields. Reading and writing make an empty
// root first when there is none, in one reservation of the stored size.
template<class TransferFunction>
void AnimatorController::TransferController(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, ::GenerateTypeTree>)
    {
        velmoro::ControllerConstant described;
        transfer.BeginTransfer("m_Controller", "ControllerConstant", &described, kNoTransferFlags);
        TransferControllerConstant(described, transfer, m_Allocator);
        transfer.EndTransfer();
    }
    else
    {
        if (m_Controller == nullptr)
        {
            uint64_t reservation = m_ControllerSize;
            if constexpr (TransferFunction::IsReading())
                reservation = std::min(reservation, transfer.GetBytesLeft() * kControllerBytesPerStoredByte + kAllocatorBlockSize);
            m_Allocator.Reserve(static_cast<size_t>(reservation));
            m_Controller = ConstructControllerRoot(m_Allocator);
        }
        // Without memory for the root the stored fields still pass, and the controller keeps none.
        velmoro::ControllerConstant scratch;
        velmoro::ControllerConstant& target = m_Controller != nullptr ? *m_Controller : scratch;
        if constexpr (TransferFunction::IsReading())
        {
            const bool countsAgree = TransferControllerConstant(target, transfer, m_Allocator);
            CheckReadController(countsAgree, transfer.IsOutOfBounds());
        }
        else
        {
            TransferControllerConstant(target, transfer, m_Allocator);
        }
    }
}

void AnimatorController::CheckReadController(bool countsAgree, bool outOfBounds)
{
    if (m_Controller == nullptr)
        return;
    const char* fault = nullptr;
    if (outOfBounds)
        fault = "the stored block ends early";
    else if (!countsAgree)
        fault = "a state's two per-motion-set counts differ";
    else
        fault = CheckControllerConstant(*m_Controller);
    if (fault == nullptr)
        return;
    ErrorStringObject(
        FormatString("AnimatorController '%s': the controller block is damaged (%s); the controller keeps none", GetName(), fault)
            .c_str(),
        this);
    m_Controller = nullptr;
    m_ControllerSize = 0;
    m_AnimationSetBindings = nullptr;
    m_Allocator.Reset();
}

void AnimatorController::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    RegisterAnimationClipUsers();
    const AnimationClipList clips = GetAnimationClips();
    m_AnimationSetBindings = CreateAnimationSetBindings(m_Controller, clips, m_Allocator);
}

AnimationClipList AnimatorController::GetAnimationClips() const
{
    return m_AnimationClips;
}

EngineString AnimatorController::StringFromID(uint32_t id) const
{
    const NameTable::const_iterator found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : EngineString();
}

void AnimatorController::SetAsset(velmoro::ControllerConstant* controller, uint32_t controllerSize)
{
    m_Controller = controller;
    m_ControllerSize = controllerSize;
}
