using TamsoEngine;

// Builds generic avatars of the rig, logs whether they hold a description, a few name hashes and
// entries of the human model's tables, and logs after each
// frame where the rig's animated cube stands and whether its marker is on.
public class RigProbe : MonoBehaviour
{
    Transform cube;
    GameObject marker;

    void Start()
    {
        cube = transform.Find("Cube");
        marker = transform.Find("Marker").gameObject;
        Avatar avatar = AvatarBuilder.BuildGenericAvatar(gameObject, "");
        print("Generic avatar valid " + avatar.isValid + " human " + avatar.isHuman);
        Avatar missing = AvatarBuilder.BuildGenericAvatar(gameObject, "Tail");
        print("Avatar without its root valid " + missing.isValid);
        // Evaluating without advancing leaves the cube where the clip starts.
        ((Animator)GetComponent(typeof(Animator))).Update(0);
        print("Cube after update 0 at " + cube.localPosition.x.ToString("F3"));
        print("Hashes " + Animator.StringToHash(null) + " " + Animator.StringToHash("") + " " + Animator.StringToHash("Speed"));
        print("Human model " + HumanTrait.BoneCount + " bones, " + HumanTrait.MuscleCount + " muscles, bone 39 " +
              HumanTrait.BoneName[39] + ", muscle 72 " + HumanTrait.MuscleName[72] + ", " + HumanTrait.MuscleFromBone(7, 0) +
              " " + HumanTrait.BoneFromMuscle(92) + " " + HumanTrait.RequiredBoneCount + " " + HumanTrait.GetMuscleDefaultMin(18) +
              " " + HumanTrait.GetMuscleDefaultMax(18) + " " + HumanTrait.HasCollider(avatar, 30));
    }

    void LateUpdate()
    {
        print("Cube at " + cube.localPosition.x.ToString("F3") + " marker " + (marker.activeSelf ? "on" : "off"));
    }
}
