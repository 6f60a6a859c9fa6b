using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class OverrideControllerCases
    {
        public static void WithoutBase(CaseTable t)
        {
            AnimatorOverrideController controller = new AnimatorOverrideController();
            t.True("no base", controller.runtimeAnimatorController == null);
            t.Equal("no clips", controller.clips.Length, 0);
            t.True("a get by name is null", controller["Run"] == null);
            controller["Run"] = AnimatorProbe.NewClip("Sprint");
            t.True("a set does nothing", controller["Run"] == null);
            t.True("a get by a null clip is null", controller[(AnimationClip)null] == null);
        }

        public static void Overrides(CaseTable t)
        {
            RuntimeAnimatorController source = AnimatorProbe.NewController();
            AnimatorOverrideController controller = new AnimatorOverrideController();
            controller.runtimeAnimatorController = source;
            t.True("the base reads back", controller.runtimeAnimatorController == source);
            ClipOverridePair[] pairs = controller.clips;
            t.Equal("one pair per original", pairs.Length, 2);
            t.Text("originals", pairs[0].originalClip.name + "," + pairs[1].originalClip.name, "Idle,Run");
            t.True("no overrides yet", pairs[0].overrideClip == null && pairs[1].overrideClip == null);
            t.True("never overridden", controller["Idle"] == null);

            AnimationClip sprint = AnimatorProbe.NewClip("Sprint");
            controller["Run"] = sprint;
            t.True("the override by name", controller["Run"] == sprint);
            t.True("the override by clip", controller[pairs[1].originalClip] == sprint);
            t.True("listed", controller.clips[1].overrideClip == sprint);
            controller["Run"] = null;
            t.True("a null override gives the original", controller["Run"] == pairs[1].originalClip);
            t.True("and lists as null", controller.clips[1].overrideClip == null);

            controller["Run"] = sprint;
            Animator animator = AnimatorParameterCases.NewAnimator("Overridden");
            animator.runtimeAnimatorController = controller;
            animator.Play("Run");
            animator.Update(0f);
            animator.Update(0f);
            AnimationInfo[] playing = animator.GetCurrentAnimationClipState(0);
            t.Text("the animator plays the override", playing.Length == 1 ? playing[0].clip.name : "", "Sprint");
            AnimatorProbe.DestroyNow(sprint);
            t.True("a deleted override lists as null", controller.clips[1].overrideClip == null);
            t.Raises<NullReferenceException>("a null pair list", () => { controller.clips = null; });
        }
    }
}
