using TamsoEngine;

// Plays its controller through a generic avatar of its rig and an override controller that
// replaces Move's clip by Drop; records frames 20 to 29 and then plays the last one back.
public class SwapperProbe : MonoBehaviour
{
    public AnimationClip drop;
    Animator animator;
    int frame;

    void Start()
    {
        animator = (Animator)GetComponent(typeof(Animator));
        Avatar avatar = AvatarBuilder.BuildGenericAvatar(gameObject, "");
        print("Swapper avatar valid " + avatar.isValid);
        animator.avatar = avatar;
        AnimatorOverrideController swapped = new AnimatorOverrideController();
        swapped.runtimeAnimatorController = animator.runtimeAnimatorController;
        swapped["Lift"] = drop;
        string names = "";
        foreach (ClipOverridePair pair in swapped.clips)
            names += " " + pair.originalClip.name + ">" + (pair.overrideClip != null ? pair.overrideClip.name : "none");
        print("Swapper clips" + names);
        animator.runtimeAnimatorController = swapped;
        animator.SetFloat("Speed", 1f);
    }

    void Update()
    {
        ++frame;
        if (frame == 20)
            animator.StartRecording(0);
        if (frame == 30)
        {
            animator.StopRecording();
            print("Swapper recorded from " + animator.recorderStartTime.ToString("F3") + " to " + animator.recorderStopTime.ToString("F3"));
            animator.StartPlayback();
            animator.playbackTime = animator.recorderStopTime;
            print("Swapper playback at " + animator.playbackTime.ToString("F3"));
        }
    }
}
