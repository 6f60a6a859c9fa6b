using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class AnimatorIKCases
    {
        // Goals 0 to 3 and look-at.
        public static void Goals(CaseTable t)
        {
            Animator animator = AnimatorParameterCases.NewAnimator("Goals");
            AnimatorProbe.ClearLog();
            t.Exact("goal 4", animator.GetIKPosition((AvatarIKGoal)4), Vector3.Zero);
            t.True("goal 4 logs", AnimatorParameterCases.Logged("Invalid Goal Index"));
            AnimatorProbe.ClearLog();
            animator.SetIKPositionWeight((AvatarIKGoal)(-1), 1f);
            t.True("goal -1 logs", AnimatorParameterCases.Logged("Invalid Goal Index"));
            for (int goal = 0; goal < 4; ++goal)
                t.Exact("goal " + goal + " untouched", animator.GetIKPositionWeight((AvatarIKGoal)goal), 0f);

            animator.SetIKPosition(AvatarIKGoal.RightHand, new Vector3(1f, 2f, 3f));
            t.Exact("a position", animator.GetIKPosition(AvatarIKGoal.RightHand), new Vector3(1f, 2f, 3f));
            Quaternion turn = Quaternion.Euler(10f, 20f, 30f);
            animator.SetIKRotation(AvatarIKGoal.LeftHand, turn);
            t.Near("a rotation reads back", animator.GetIKRotation(AvatarIKGoal.LeftHand), turn, 1e-5f);
            animator.SetIKRotationWeight(AvatarIKGoal.LeftFoot, 0.75f);
            t.Exact("a rotation weight", animator.GetIKRotationWeight(AvatarIKGoal.LeftFoot), 0.75f);

            animator.SetLookAtWeight(0.5f);
            t.Exact("look-at by weight alone", AnimatorProbe.LookAtWeights(animator), new Vector4(0.5f, 0f, 0.5f, 0f));
            animator.SetLookAtWeight(0.5f, 1f, 0.8f, 0f, 0.5f);
            t.Near("look-at scaled by the weight", AnimatorProbe.LookAtWeights(animator).z, 0.4f, 2);
            t.Exact("body", AnimatorProbe.LookAtWeights(animator).y, 0.5f);
        }

        // A generic Animator: no body pose, no bones; an unbound one: identity root.
        public static void Body(CaseTable t)
        {
            Animator animator = AnimatorParameterCases.NewAnimator("Body");
            t.Exact("body rotation", animator.bodyRotation, Quaternion.Identity);
            t.Exact("body position", animator.bodyPosition, Vector3.Zero);
            animator.bodyPosition = new Vector3(1f, 2f, 3f);
            t.Exact("body position ignored", animator.bodyPosition, Vector3.Zero);
            t.True("not human", !animator.isHuman);
            t.Exact("human scale", animator.humanScale, 1f);
            t.Exact("feet bottom", animator.leftFeetBottomHeight, 0f);
            t.True("nothing is controlled", !animator.IsControlled(animator.transform));
            AnimatorProbe.ClearLog();
            t.True("bone 99", animator.GetBoneTransform(99) == null);
            t.Text("silently", AnimatorProbe.LogText(), "");
            t.True("the avatar root is the object", animator.avatarRoot == animator.transform);
            animator.rootPosition = new Vector3(4f, 5f, 6f);
            t.Exact("root position", animator.rootPosition, new Vector3(4f, 5f, 6f));
            animator.feetPivotActive = 0.25f;
            t.Exact("feet pivot", animator.feetPivotActive, 0.25f);

            GameObject idle = new GameObject("Idle");
            idle.SetActive(false);
            Animator unbound = idle.AddComponent<Animator>();
            t.Exact("unbound root rotation", unbound.rootRotation, Quaternion.Identity);
            unbound.rootRotation = new Quaternion(1f, 0f, 0f, 0f);
            t.Exact("unbound root rotation ignores writes", unbound.rootRotation, Quaternion.Identity);
            t.True("unbound stabilize feet", !unbound.stabilizeFeet);
        }
    }
}
