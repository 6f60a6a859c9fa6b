using TamsoEngine;

namespace TamsoTests
{
    public static class Joint2DCases
    {
        public static void Values(CaseTable t)
        {
            GameObject gameObject = new GameObject("Jointed");
            gameObject.AddComponent<Rigidbody2D>();
            HingeJoint2D hinge = gameObject.AddComponent<HingeJoint2D>();
            JointMotor2D motor = new JointMotor2D();
            motor.motorSpeed = 45f;
            motor.maxMotorForce = 10f;
            hinge.motor = motor;
            t.True("setting the motor sets useMotor", hinge.useMotor);
            t.Exact("motor speed", hinge.motor.motorSpeed, 45f);
            t.Exact("motor force", hinge.motor.maxMotorForce, 10f);
            motor.motorSpeed = -2e6f;
            motor.maxMotorForce = -1f;
            hinge.motor = motor;
            t.Exact("motor speed -2e6", hinge.motor.motorSpeed, -1000000f);
            t.Exact("motor force -1", hinge.motor.maxMotorForce, 0f);
            JointAngleLimits2D limits = new JointAngleLimits2D();
            limits.min = -400f;
            limits.max = 400f;
            hinge.limits = limits;
            t.True("setting the limits sets useLimits", hinge.useLimits);
            t.Exact("min", hinge.limits.min, -359.9999f);
            t.Exact("max", hinge.limits.max, 359.9999f);

            SpringJoint2D spring = gameObject.AddComponent<SpringJoint2D>();
            spring.distance = 0f;
            t.Exact("spring distance 0", spring.distance, 0.005f);
            spring.dampingRatio = 2f;
            t.Exact("damping ratio 2", spring.dampingRatio, 1f);

            SliderJoint2D slider = gameObject.AddComponent<SliderJoint2D>();
            slider.angle = 360f;
            t.Exact("slider angle 360", slider.angle, 359.9999f);
            slider.angle = -10f;
            t.Exact("slider angle -10", slider.angle, 0f);
            JointTranslationLimits2D travel = new JointTranslationLimits2D();
            travel.min = -2e6f;
            travel.max = 5f;
            slider.limits = travel;
            t.Exact("slider lower", slider.limits.min, -1000000f);
            t.Exact("slider upper", slider.limits.max, 5f);

            DistanceJoint2D rope = gameObject.AddComponent<DistanceJoint2D>();
            rope.connectedBody = null;
            t.True("no connected body", rope.connectedBody == null);
            rope.anchor = new Vector2(1f, 2f);
            t.Exact("anchor", rope.anchor, new Vector2(1f, 2f));
        }
    }
}
