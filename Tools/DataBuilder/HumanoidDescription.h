#pragma once

// What a bundle description needs for a humanoid: the avatar of a figure, the humanoid clips
// baked for it and the controller an Animator plays them through.
//
//       avatar HeroAvatar Hero       an avatar built from the game object Hero of this file and
//       avatartype 3                 the transforms below it, humanoid (2 generic, the default)
//       avatarflags 1                the transforms' current local poses are the reference pose
//       humanbone Hips Hips          a transform's name, then the human bone it plays (the rest of
//       humanbone Thumb1 Left Thumb Proximal
//                                    the line, blanks and all). The body bones are Hips,
//                                    LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg,
//                                    LeftFoot, RightFoot, Spine, Chest, Neck, Head, LeftShoulder,
//                                    RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm,
//                                    RightLowerArm, LeftHand, RightHand, LeftToes, RightToes,
//                                    LeftEye, RightEye and Jaw; a finger bone is "Left " or
//                                    "Right ", the finger (Thumb, Index, Middle, Ring, Little), a
//                                    blank and the phalanx (Proximal, Intermediate, Distal). A
//                                    humanoid needs Hips, Spine, Head and both legs' UpperLeg,
//                                    LowerLeg, Foot and both arms' UpperArm, LowerArm, Hand
//       animationclip Wave           a humanoid clip (animationtype 3): it names the humanoid
//       animationtype 3              avatar of this file it is baked for with 'clipavatar' (a
//       clipavatar HeroAvatar        humanoid clip without one is refused); its float curves are
//       musclecurve Left Arm Down-Up muscle-clip curves, each by its name, blanks and all, on a
//       key 0 0                      'musclecurve' line ('floatcurve' takes no name with blanks);
//       key 1 1                      the body root and the four goals are baked from the muscles
//                                    where the clip gives no curve of them. The names: a body
//                                    muscle ("Spine Front-Back", "Left Arm Down-Up", "Right Forearm
//                                    Stretch", ... as HumanTrait names them); a finger muscle,
//                                    "LeftHand." or "RightHand.", the finger, "." and the muscle
//                                    ("1 Stretched", "Spread", "2 Stretched", "3 Stretched"), as
//                                    LeftHand.Index.Spread; the body root, RootT.x, RootT.y,
//                                    RootT.z, RootQ.x, RootQ.y, RootQ.z, RootQ.w; a goal,
//                                    LeftFoot, RightFoot, LeftHand or RightHand followed by the
//                                    same T.x .. Q.w. Any other name is refused
//       animatorcontroller Waving    an animator controller asset of that name; the lines below
//       controllerparameter float Speed 0
//                                    describe the last one: a parameter (float, int, bool or
//                                    trigger, its name, optionally its default), a layer by its
//       controllerlayer Base Layer   name (the rest of the line), then the layer's states, each
//       controllerstate Rest Rest    by its name and the clip of this file it plays, the layer's
//       controllerstate Wave Wave    default state (its first state without the line) and
//       defaultstate Rest            transitions: from a state of the layer to a state, when the
//       controllertransition Rest Wave Speed 0.5 0.25
//                                    float parameter is greater than the threshold, over that
//                                    cross-fade duration (seconds)
//
// An Animator plays it with value m_Controller Waving and value m_Avatar HeroAvatar.

// The shortest humanoid a description can hold: a figure of the required bones with its
// avatar, a clip that raises the left arm and a controller that goes from resting to waving
// when Speed passes 0.5, played by an Animator on the figure.
inline constexpr const char kHumanoidDescriptionExample[] = R"(file sharedassets0.assets
  gameobject Hero
  component Animator
  value m_Controller Waving
  value m_Avatar HeroAvatar
  gameobject Hips
  parent Hero
  position 0 1 0
  gameobject Spine
  parent Hips
  position 0 0.2 0
  gameobject Head
  parent Spine
  position 0 0.5 0
  gameobject LeftUpperLeg
  parent Hips
  position -0.1 -0.05 0
  gameobject LeftLowerLeg
  parent LeftUpperLeg
  position 0 -0.45 0
  gameobject LeftFoot
  parent LeftLowerLeg
  position 0 -0.45 0
  gameobject RightUpperLeg
  parent Hips
  position 0.1 -0.05 0
  gameobject RightLowerLeg
  parent RightUpperLeg
  position 0 -0.45 0
  gameobject RightFoot
  parent RightLowerLeg
  position 0 -0.45 0
  gameobject LeftUpperArm
  parent Spine
  position -0.2 0.4 0
  gameobject LeftLowerArm
  parent LeftUpperArm
  position -0.3 0 0
  gameobject LeftHand
  parent LeftLowerArm
  position -0.25 0 0
  gameobject RightUpperArm
  parent Spine
  position 0.2 0.4 0
  gameobject RightLowerArm
  parent RightUpperArm
  position 0.3 0 0
  gameobject RightHand
  parent RightLowerArm
  position 0.25 0 0
  avatar HeroAvatar Hero
  avatartype 3
  avatarflags 1
  humanbone Hips Hips
  humanbone Spine Spine
  humanbone Head Head
  humanbone LeftUpperLeg LeftUpperLeg
  humanbone LeftLowerLeg LeftLowerLeg
  humanbone LeftFoot LeftFoot
  humanbone RightUpperLeg RightUpperLeg
  humanbone RightLowerLeg RightLowerLeg
  humanbone RightFoot RightFoot
  humanbone LeftUpperArm LeftUpperArm
  humanbone LeftLowerArm LeftLowerArm
  humanbone LeftHand LeftHand
  humanbone RightUpperArm RightUpperArm
  humanbone RightLowerArm RightLowerArm
  humanbone RightHand RightHand
  animationclip Rest
  animationtype 3
  clipavatar HeroAvatar
  musclecurve Left Arm Down-Up
  key 0 0
  key 1 0
  animationclip Wave
  animationtype 3
  clipavatar HeroAvatar
  wrapmode 2
  musclecurve Left Arm Down-Up
  key 0 0
  key 1 1
  musclecurve LeftHand.Index.Spread
  key 0 0
  key 1 0.5
  animatorcontroller Waving
  controllerparameter float Speed 0
  controllerlayer Base Layer
  controllerstate Rest Rest
  controllerstate Wave Wave
  defaultstate Rest
  controllertransition Rest Wave Speed 0.5 0.25
)";
