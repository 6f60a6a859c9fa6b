using TamsoEngine;

// Raises the Speed parameter at frame 10, which takes the controller from Wait into Move, and
// cross-fades back to Wait at frame 40, from where Speed takes it into Move again; logs the
// layer's states after each frame.
public class RunnerProbe : MonoBehaviour
{
    Animator animator;
    int frame;

    void Start()
    {
        animator = (Animator)GetComponent(typeof(Animator));
    }

    void Update()
    {
        ++frame;
        if (frame == 10)
            animator.SetFloat("Speed", 1f);
        if (frame == 40)
            animator.CrossFade("Wait", 0.1f);
    }

    void LateUpdate()
    {
        AnimatorStateInfo current = animator.GetCurrentAnimatorStateInfo(0);
        AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
        print("Runner frame " + frame + " state " + Name(current) + " next " + Name(next) + " transition " +
              animator.IsInTransition(0) + " speed " + animator.GetFloat("Speed").ToString("F1"));
    }

    static string Name(AnimatorStateInfo info)
    {
        return info.IsName("Wait") ? "Wait" : info.IsName("Base Layer.Move") ? "Move" : "none";
    }
}
