using TamsoEngine;

// Steers the humanoid's right hand to a point beside its chest in every IK pass, and logs after
// each frame the clip's time and where the left arm's shoulder, elbow and hand and the right
// arm's elbow and hand are, relative to the humanoid's object.
public class HeroProbe : MonoBehaviour
{
    public Vector3 reach = new Vector3(0.45f, 1.2f, 0f);
    Animator animator;
    Transform leftShoulder;
    Transform leftElbow;
    Transform leftHand;
    Transform rightElbow;
    Transform rightHand;

    void Start()
    {
        animator = (Animator)GetComponent(typeof(Animator));
        leftShoulder = transform.Find("Hips/Spine/LeftUpperArm");
        leftElbow = leftShoulder.Find("LeftLowerArm");
        leftHand = leftElbow.Find("LeftHand");
        rightElbow = transform.Find("Hips/Spine/RightUpperArm/RightLowerArm");
        rightHand = rightElbow.Find("RightHand");
        print("Hero human " + animator.isHuman);
    }

    void OnAnimatorIK(int layer)
    {
        animator.SetIKPositionWeight(AvatarIKGoal.RightHand, 1f);
        animator.SetIKPosition(AvatarIKGoal.RightHand, transform.position + reach);
    }

    void LateUpdate()
    {
        AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo(0);
        print("Hero clip " + (state.normalizedTime * state.length).ToString("F3") + " shoulder " + Text(leftShoulder) + " elbow " +
              Text(leftElbow) + " hand " + Text(leftHand) + " right elbow " + Text(rightElbow) + " hand " + Text(rightHand));
    }

    string Text(Transform bone)
    {
        Vector3 v = bone.position - transform.position;
        return v.x.ToString("F3") + " " + v.y.ToString("F3") + " " + v.z.ToString("F3");
    }
}
