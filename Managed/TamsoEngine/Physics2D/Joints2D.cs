using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The 2D joints; their members are internal calls.
    public partial class Joint2D : Behaviour
    {
    }

    public partial class SpringJoint2D : Joint2D
    {
    }

    public partial class DistanceJoint2D : Joint2D
    {
    }

    public partial class HingeJoint2D : Joint2D
    {
    }

    public partial class SliderJoint2D : Joint2D
    {
    }

    // A joint motor: its speed and the largest force (or torque) it applies.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointMotor2D
    {
        float m_MotorSpeed;
        float m_MaximumMotorForce;

        public float motorSpeed
        {
            get { return m_MotorSpeed; }
            set { m_MotorSpeed = value; }
        }

        public float maxMotorForce
        {
            get { return m_MaximumMotorForce; }
            set { m_MaximumMotorForce = value; }
        }
    }

    // A hinge's angle range in degrees.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointAngleLimits2D
    {
        float m_LowerAngle;
        float m_UpperAngle;

        public float min
        {
            get { return m_LowerAngle; }
            set { m_LowerAngle = value; }
        }

        public float max
        {
            get { return m_UpperAngle; }
            set { m_UpperAngle = value; }
        }
    }

    // A slider's travel range in world units.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointTranslationLimits2D
    {
        float m_LowerTranslation;
        float m_UpperTranslation;

        public float min
        {
            get { return m_LowerTranslation; }
            set { m_LowerTranslation = value; }
        }

        public float max
        {
            get { return m_UpperTranslation; }
            set { m_UpperTranslation = value; }
        }
    }
}
