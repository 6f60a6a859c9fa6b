/*
 * Maps former field names to present ones by record type, so the renamings of AvatarConstant's
 * m_Skeleton and m_SkeletonPose do not name the Human fields spelled the same.
 */
#include "Runtime/Animation/Stored/AnimatorFieldRenamings.h"

#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"

void RegisterAnimatorFieldRenamings()
{
    RegisterFieldRenaming("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldRenaming("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldRenaming("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRenaming("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
    RegisterFieldRenaming("StateConstant", "m_ID", "m_PathID");
}
