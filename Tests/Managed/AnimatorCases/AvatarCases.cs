using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class AvatarCases
    {
        // Transform names (the human bones' own), their parents and local positions.
        static readonly string[] Names = {
            "Hips", "Spine", "Head", "LeftEye", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg",
            "RightFoot", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand" };
        static readonly string[] Parents = {
            "Body", "Hips", "Spine", "Head", "Hips", "LeftUpperLeg", "LeftLowerLeg", "Hips", "RightUpperLeg",
            "RightLowerLeg", "Spine", "LeftUpperArm", "LeftLowerArm", "Spine", "RightUpperArm", "RightLowerArm" };
        static readonly Vector3[] Positions = {
            new Vector3(0f, 1f, 0f), new Vector3(0f, 0.2f, 0f), new Vector3(0f, 0.5f, 0f), new Vector3(-0.03f, 0.1f, 0.1f),
            new Vector3(-0.1f, -0.05f, 0f), new Vector3(0f, -0.45f, 0f), new Vector3(0f, -0.45f, 0.05f),
            new Vector3(0.1f, -0.05f, 0f), new Vector3(0f, -0.45f, 0f), new Vector3(0f, -0.45f, 0.05f),
            new Vector3(-0.2f, 0.3f, 0f), new Vector3(-0.3f, 0f, 0f), new Vector3(-0.25f, 0f, 0f),
            new Vector3(0.2f, 0.3f, 0f), new Vector3(0.3f, 0f, 0f), new Vector3(0.25f, 0f, 0f) };

        // A game object "Body" with the humanoid hierarchy below it.
        static GameObject NewBody(string name)
        {
            GameObject body = new GameObject(name);
            Transform[] transforms = new Transform[Names.Length];
            for (int i = 0; i < Names.Length; ++i)
            {
                transforms[i] = new GameObject(Names[i]).transform;
                int parent = Array.IndexOf(Names, Parents[i]);
                transforms[i].parent = parent >= 0 ? transforms[parent] : body.transform;
                transforms[i].localPosition = Positions[i];
            }
            return body;
        }

        // Every bone mapped to its own transform with default limits; the skeleton lists the body too.
        static HumanDescription Description(string bodyName)
        {
            HumanDescription description = new HumanDescription();
            description.human = new HumanBone[Names.Length];
            for (int i = 0; i < Names.Length; ++i)
            {
                description.human[i].boneName = Names[i];
                description.human[i].humanName = Names[i];
                HumanLimit limit = new HumanLimit();
                limit.useDefaultValues = true;
                description.human[i].limit = limit;
            }
            description.skeleton = new SkeletonBone[Names.Length + 1];
            description.skeleton[0].name = bodyName;
            description.skeleton[0].rotation = Quaternion.Identity;
            description.skeleton[0].scale = new Vector3(1f, 1f, 1f);
            for (int i = 0; i < Names.Length; ++i)
            {
                description.skeleton[i + 1].name = Names[i];
                description.skeleton[i + 1].position = Positions[i];
                description.skeleton[i + 1].rotation = Quaternion.Identity;
                description.skeleton[i + 1].scale = new Vector3(1f, 1f, 1f);
            }
            description.upperArmTwist = 0.5f;
            description.lowerArmTwist = 0.5f;
            description.upperLegTwist = 0.5f;
            description.lowerLegTwist = 0.5f;
            description.armStretch = 0.05f;
            description.legStretch = 0.05f;
            return description;
        }

        static void Close(CaseTable t, string name, float actual, float expected)
        {
            t.True(name + " (" + actual + " for " + expected + ")", Math.Abs(actual - expected) <= 1e-5f);
        }

        public static void HumanTables(CaseTable t)
        {
            for (int axis = 0; axis < 3; ++axis)
                t.Equal("hips have no muscle " + axis, HumanTrait.MuscleFromBone(0, axis), -1);
            t.Equal("spine x", HumanTrait.MuscleFromBone(7, 0), 2);
            t.Equal("muscle 91", HumanTrait.BoneFromMuscle(91), 53);
            t.Equal("muscle 92", HumanTrait.BoneFromMuscle(92), -1);
            t.Exact("muscle 18 min", HumanTrait.GetMuscleDefaultMin(18), -90f);
            t.Exact("muscle 18 max", HumanTrait.GetMuscleDefaultMax(18), 50f);
            t.True("chest is not required", !HumanTrait.RequiredBone(8));
            t.True("a finger is not required", !HumanTrait.RequiredBone(24));
            t.True("a fresh name array", !Object.ReferenceEquals(HumanTrait.BoneName, HumanTrait.BoneName));
            t.True("bone 30 has no collider", !HumanTrait.HasCollider(AvatarBuilder.BuildGenericAvatar(new GameObject("G"), ""), 30));
        }

        public static void Builds(CaseTable t)
        {
            GameObject body = NewBody("Body");
            HumanDescription description = Description("Body");
            Avatar avatar = AvatarBuilder.BuildHumanAvatar(body, description);
            t.True("a humanoid", avatar != null && avatar.isValid && avatar.isHuman);

            AnimatorProbe.ClearLog();
            HumanDescription noBones = Description("Body");
            noBones.human = null;
            Avatar failed = AvatarBuilder.BuildHumanAvatar(body, noBones);
            t.True("without bones", AnimatorParameterCases.Logged("AvatarBuilder 'Body': Required human bone 'Hips' not found"));
            t.True("an avatar that is not valid", failed != null && !failed.isValid);

            AnimatorProbe.ClearLog();
            HumanDescription shared = Description("Body");
            shared.human[Array.IndexOf(Names, "RightHand")].boneName = "LeftHand";
            AvatarBuilder.BuildHumanAvatar(body, shared);
            t.True("one transform for both hands", AnimatorParameterCases.Logged("Found duplicate transform 'LeftHand'"));

            AnimatorProbe.ClearLog();
            HumanDescription noParent = Description("Body");
            noParent.skeleton[0].name = "Elsewhere";
            AvatarBuilder.BuildHumanAvatar(body, noParent);
            t.True("the hips' parent", AnimatorParameterCases.Logged("Hips bone parent 'Body' must be included in the HumanDescription Skeleton"));

            AnimatorProbe.ClearLog();
            Avatar unknownRoot = AvatarBuilder.BuildGenericAvatar(body, "Nope");
            t.True("an unknown root-motion transform", AnimatorParameterCases.Logged("Cannot find root motion transform 'Nope'"));
            t.True("is not valid", !unknownRoot.isValid);
            t.True("null looks for none", AvatarBuilder.BuildGenericAvatar(body, null).isValid);
            t.True("empty looks for none", AvatarBuilder.BuildGenericAvatar(body, "").isValid);
            t.True("generic is not human", !AvatarBuilder.BuildGenericAvatar(body, "").isHuman);
            t.Raises<NullReferenceException>("a missing game object", () => AvatarBuilder.BuildGenericAvatar(null, ""));
            t.Raises<NullReferenceException>("a missing game object, human", () => AvatarBuilder.BuildHumanAvatar(null, description));
        }

        public static void Muscles(CaseTable t)
        {
            Avatar avatar = AvatarBuilder.BuildHumanAvatar(NewBody("Body"), Description("Body"));
            const int leftEye = 21;
            Quaternion before = avatar.GetZYRoll(leftEye, new Vector3(0f, 0f, 1f));
            avatar.SetMuscleMinMax(12, -10f, 25f);
            Quaternion after = avatar.GetZYRoll(leftEye, new Vector3(0f, 0f, 1f));
            t.True("the eye's z limit changed", Math.Abs(after.z - before.z) > 1e-4f);
            Close(t, "to 25 degrees", Math.Abs(after.z), (float)Math.Sin(12.5 * Math.PI / 180.0));
            Close(t, "min -10 degrees", Math.Abs(avatar.GetZYRoll(leftEye, new Vector3(0f, 0f, -1f)).z),
                   (float)Math.Sin(5.0 * Math.PI / 180.0));

            const int jaw = 23;
            t.Exact("a bone without node: sign", avatar.GetLimitSign(jaw), new Vector3(1f, 1f, 1f));
            t.Exact("pre-rotation", avatar.GetPreRotation(jaw), Quaternion.Identity);
            t.Exact("axis length", avatar.GetAxisLength(jaw), 0f);
            avatar.SetParameter(7, 1f);
            avatar.SetParameter(-1, 1f);
            t.True("other parameters change nothing", avatar.isValid);

            HumanDescription limited = Description("Body");
            HumanLimit limit = new HumanLimit();
            limit.useDefaultValues = false;
            limit.min = new Vector3(-30f, -40f, -50f);
            limit.max = new Vector3(30f, 40f, 50f);
            limited.human[Array.IndexOf(Names, "LeftUpperLeg")].limit = limit;
            Avatar custom = AvatarBuilder.BuildHumanAvatar(NewBody("Body"), limited);
            const int leftUpperLeg = 1;
            Close(t, "a limit in degrees applies", Math.Abs(custom.GetZYRoll(leftUpperLeg, new Vector3(1f, 0f, 0f)).x),
                   (float)Math.Sin(15.0 * Math.PI / 180.0));
        }
    }
}
