using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class AnimatorMatchTargetCases
    {
        public static void Matching(CaseTable t)
        {
            Animator animator = AnimatorParameterCases.NewAnimator("Matching");
            animator.Update(0f);
            MatchTargetWeightMask mask = new MatchTargetWeightMask(new Vector3(1f, 1f, 1f), 1f);
            AnimatorProbe.ClearLog();
            animator.SetTarget((AvatarTarget)6, 1f);
            t.True("target 6", AnimatorParameterCases.Logged("Invalid Target Index"));
            t.True("not matching", !animator.isMatchingTarget);
            animator.MatchTarget(new Vector3(0f, 1f, 0f), Quaternion.Identity, AvatarTarget.Root, mask, 0.2f, 0.4f);
            t.True("a looping state matches", animator.isMatchingTarget);
            animator.InterruptMatchTarget(false);
            t.True("interrupted at once", !animator.isMatchingTarget);

            animator.CrossFade("Run", 10f, 0);
            animator.Update(0.1f);
            animator.Update(0.1f);
            AnimatorProbe.ClearLog();
            animator.MatchTarget(new Vector3(0f, 1f, 0f), Quaternion.Identity, AvatarTarget.Root, mask, 0.2f, 0.4f);
            t.True("refused during a transition",
                   AnimatorParameterCases.Logged("Calling Animator.MatchTarget while in transition does not have any effect"));
            t.True("and not matching", !animator.isMatchingTarget);
        }
    }
}
