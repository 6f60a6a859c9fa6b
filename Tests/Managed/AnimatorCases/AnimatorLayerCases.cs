using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class AnimatorLayerCases
    {
        // Layer weights and names; an index outside the layers is an error once bound.
        public static void Weights(CaseTable t)
        {
            Animator bare = new GameObject("Bare").AddComponent<Animator>();
            AnimatorProbe.ClearLog();
            t.Exact("layer 0 without controller", bare.GetLayerWeight(0), 1f);
            t.Exact("layer 3 without controller", bare.GetLayerWeight(3), 0f);
            t.Equal("no layers", bare.layerCount, 0);
            t.Text("silently", AnimatorProbe.LogText(), "");

            Animator animator = AnimatorParameterCases.NewAnimator("Weights");
            t.Equal("two layers", animator.layerCount, 2);
            t.Exact("base default weight", animator.GetLayerWeight(0), 1f);
            animator.SetLayerWeight(1, 0.25f);
            t.Exact("a set weight", animator.GetLayerWeight(1), 0.25f);
            t.Text("layer names", animator.GetLayerName(0) + "," + animator.GetLayerName(1), "Base,Empty");
            AnimatorProbe.ClearLog();
            t.Exact("layer 5 of two", animator.GetLayerWeight(5), 0f);
            t.True("logs the index", AnimatorParameterCases.Logged("Invalid Layer Index"));
            t.Text("an invalid name", animator.GetLayerName(-1), "");
        }

        // The records of the current, next and transition states and the clip weights.
        public static void States(CaseTable t)
        {
            Animator animator = AnimatorParameterCases.NewAnimator("States");
            animator.Update(0f);
            AnimatorStateInfo current = animator.GetCurrentAnimatorStateInfo(0);
            t.True("short name", current.IsName("Idle"));
            t.True("full path", current.IsName("Base.Idle"));
            t.True("another name", !current.IsName("Run"));
            t.Equal("the name hash is the path's", current.nameHash, Animator.StringToHash("Base.Idle"));
            t.True("tag", current.IsTag("Rest"));
            t.True("loops", current.loop);
            AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
            t.Equal("no next state", next.nameHash, 0);
            t.Exact("no next time", next.normalizedTime, 0f);
            AnimatorTransitionInfo transition = animator.GetAnimatorTransitionInfo(0);
            t.Equal("no transition", transition.nameHash, 0);
            t.Equal("no next clips", animator.GetNextAnimationClipState(0).Length, 0);
            AnimationInfo[] clips = animator.GetCurrentAnimationClipState(0);
            t.Equal("one current clip", clips.Length, 1);
            t.Text("the clip", clips.Length == 1 ? clips[0].clip.name : "", "Idle");
            t.Exact("its weight", clips.Length == 1 ? clips[0].weight : 0f, 1f);
            t.Equal("the empty layer plays nothing", animator.GetCurrentAnimatorStateInfo(1).nameHash, 0);
            t.True("nor transitions", !animator.IsInTransition(1));

            animator.CrossFade("Run", 10f, 0);
            animator.Update(0.1f);
            animator.Update(0.1f);
            t.True("a cross-fade runs", animator.IsInTransition(0));
            t.True("to Run", animator.GetNextAnimatorStateInfo(0).IsName("Run"));
            float factor = animator.GetAnimatorTransitionInfo(0).normalizedTime;
            t.True("partway", factor > 0f && factor < 1f);
            AnimationInfo[] fading = animator.GetCurrentAnimationClipState(0);
            AnimationInfo[] coming = animator.GetNextAnimationClipState(0);
            t.Near("current weight", fading.Length == 1 ? fading[0].weight : 0f, 1f - factor, 4);
            t.Near("next weight", coming.Length == 1 ? coming[0].weight : 0f, factor, 4);
        }

        // Requests and their errors.
        public static void Play(CaseTable t)
        {
            Animator animator = AnimatorParameterCases.NewAnimator("Play");
            animator.Update(0.25f);
            float before = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
            animator.Play("Idle");
            animator.Update(0f);
            animator.Update(0f);
            t.Exact("the playing state keeps its time", animator.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
            animator.Play("Idle", 0, 0f);
            animator.Update(0f);
            animator.Update(0f);
            t.Exact("time 0 restarts it", animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0f);
            animator.Play("Run");
            animator.Update(0f);
            animator.Update(0f);
            t.True("another state starts", animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));

            AnimatorProbe.ClearLog();
            animator.Play(12345, -1);
            t.True("an unknown state", AnimatorParameterCases.Logged("Animator.GotoState: State could not be found"));
            t.True("then the layer", AnimatorParameterCases.Logged("Invalid Layer Index"));
            animator.Update(0f);
            t.True("nothing changed", animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
        }

        // Controller, avatar and the component switches.
        public static void Settings(CaseTable t)
        {
            Animator animator = AnimatorParameterCases.NewAnimator("Settings");
            RuntimeAnimatorController controller = animator.runtimeAnimatorController;
            t.True("the controller reads back", controller != null);
            animator.SetFloat("Weight", 3f);
            animator.runtimeAnimatorController = controller;
            t.Exact("the same controller does not rebind", animator.GetFloat("Weight"), 3f);
            t.True("no avatar", animator.avatar == null);
            t.True("not optimizable without avatar", !animator.isOptimizable);
            t.Exact("speed default", animator.speed, 1f);
            animator.speed = -2f;
            t.Exact("any speed", animator.speed, -2f);
            t.Equal("culling default", animator.cullingMode, AnimatorCullingMode.AlwaysAnimate);
            animator.cullingMode = AnimatorCullingMode.BasedOnRenderers;
            t.Equal("culling set", animator.cullingMode, AnimatorCullingMode.BasedOnRenderers);
            t.True("transform hierarchy", animator.hasTransformHierarchy);
            t.True("fire events default", animator.fireEvents);
            animator.fireEvents = false;
            t.True("fire events off", !animator.fireEvents);
            t.True("in the manager list", animator.isInManagerList);
            animator.animatePhysics = true;
            t.True("animate physics", animator.animatePhysics && animator.isInManagerList);
            animator.runtimeAnimatorController = null;
            t.True("no controller", animator.runtimeAnimatorController == null);
        }
    }
}
