#pragma once

// Registers the former field names that type trees of controller and avatar constants may
// still carry: m_HumanLayerCount and m_HumanLayerArray of ControllerConstant (now m_LayerCount
// and m_LayerArray), m_Skeleton and m_SkeletonPose of AvatarConstant (now m_AvatarSkeleton and
// m_AvatarSkeletonPose) and m_ID of StateConstant (now m_PathID). The animator's class
// initialisation calls it once.
void RegisterAnimatorFieldRenamings();
