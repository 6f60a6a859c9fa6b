using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The limits of a human bone's rotation, in degrees; by default the engine's own.
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanLimit
    {
        private Vector3 m_Min;
        private Vector3 m_Max;
        private Vector3 m_Center;
        private float m_AxisLength;
        private int m_UseDefaultValues;

        public bool useDefaultValues
        {
            get { return m_UseDefaultValues != 0; }
            set { m_UseDefaultValues = value ? 1 : 0; }
        }
        public Vector3 min { get { return m_Min; } set { m_Min = value; } }
        public Vector3 max { get { return m_Max; } set { m_Max = value; } }
        public Vector3 center { get { return m_Center; } set { m_Center = value; } }
        public float axisLength { get { return m_AxisLength; } set { m_AxisLength = value; } }
    }

    // A transform of the hierarchy and the human bone it stands for.
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanBone
    {
        private string m_BoneName;
        private string m_HumanName;
        public HumanLimit limit;

        // The transform's name.
        public string boneName { get { return m_BoneName; } set { m_BoneName = value; } }
        // One of HumanTrait.BoneName.
        public string humanName { get { return m_HumanName; } set { m_HumanName = value; } }
    }

    // A transform of the skeleton by name, with its pose.
    [StructLayout(LayoutKind.Sequential)]
    public struct SkeletonBone
    {
        public string name;
        public Vector3 position;
        public Quaternion rotation;
        public Vector3 scale;
        public int transformModified;
    }

    // How a humanoid avatar maps a hierarchy onto the human model.
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanDescription
    {
        public HumanBone[] human;
        public SkeletonBone[] skeleton;
        internal float m_ArmTwist;
        internal float m_ForeArmTwist;
        internal float m_UpperLegTwist;
        internal float m_LegTwist;
        internal float m_ArmStretch;
        internal float m_LegStretch;
        internal float m_FeetSpacing;

        public float upperArmTwist { get { return m_ArmTwist; } set { m_ArmTwist = value; } }
        public float lowerArmTwist { get { return m_ForeArmTwist; } set { m_ForeArmTwist = value; } }
        public float upperLegTwist { get { return m_UpperLegTwist; } set { m_UpperLegTwist = value; } }
        public float lowerLegTwist { get { return m_LegTwist; } set { m_LegTwist = value; } }
        public float armStretch { get { return m_ArmStretch; } set { m_ArmStretch = value; } }
        public float legStretch { get { return m_LegStretch; } set { m_LegStretch = value; } }
        public float feetSpacing { get { return m_FeetSpacing; } set { m_FeetSpacing = value; } }
    }

    public sealed partial class AvatarBuilder
    {
        // A humanoid avatar of the game object's hierarchy; a failed build logs its message and
        // gives an avatar that is not valid.
        public static Avatar BuildHumanAvatar(GameObject go, HumanDescription monoHumanDescription)
        {
            return BuildHumanAvatar(go, monoHumanDescription.human, monoHumanDescription.skeleton,
                monoHumanDescription.m_ArmTwist, monoHumanDescription.m_ForeArmTwist, monoHumanDescription.m_UpperLegTwist,
                monoHumanDescription.m_LegTwist, monoHumanDescription.m_ArmStretch, monoHumanDescription.m_LegStretch,
                monoHumanDescription.m_FeetSpacing);
        }
    }
}
