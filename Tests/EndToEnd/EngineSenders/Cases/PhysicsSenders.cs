using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The reports of the physics worlds after their steps (contacts and triggers, 3D and 2D), the
    // character controller's hits during its move and a joint's break: inside them destroying at
    // once is refused (the handler must use Destroy), and everything else a handler does holds.
    public static class PhysicsSenders
    {
        static readonly Vector3 Above = new Vector3(0f, 1.02f, 0f);
        static readonly Vector3 Floor = new Vector3(0f, 0f, 0f);
        static readonly Vector3 FarAway = new Vector3(0f, 50f, 0f);

        // A falling box A (the sender's collider, with two actors of the class) just above B, a
        // floor or a trigger with the third actor; Stay and Exit wait until they touch, and Exit
        // then lifts A away.
        static Action<Stage> FallingOnto<T>(bool trigger, bool twoD, int settleFrames, bool liftAway) where T : Actor
        {
            return stage => {
                GameObject a = twoD ? stage.NewBox2D("A", Above, true, false) : stage.NewBox("A", Above, true, false);
                GameObject b = twoD ? stage.NewBox2D("B", Floor, false, trigger) : stage.NewBox("B", Floor, false, trigger);
                stage.Receivers<T>(a, b);
                stage.sender = twoD ? (Component)a.GetComponent<Collider2D>() : a.GetComponent<Collider>();
                stage.settleFrames = settleFrames;
                if (liftAway && trigger && !twoD)
                    stage.trigger = () => a.GetComponent<Rigidbody>().velocity = new Vector3(0f, -40f, 0f);
                else if (liftAway)
                    stage.trigger = () => a.transform.position = FarAway;
            };
        }

        static IEnumerator Table(CaseTable t, string message, Action<Stage> build)
        {
            return Senders.Table(Senders.EveryReceiverAction(t, message, Policy.Refused, build));
        }

        public static IEnumerator OnCollisionEnter(CaseTable t)
        {
            return Table(t, "OnCollisionEnter", FallingOnto<CollisionEnterActor>(false, false, 0, false));
        }

        public static IEnumerator OnCollisionStay(CaseTable t)
        {
            return Table(t, "OnCollisionStay", FallingOnto<CollisionStayActor>(false, false, 10, false));
        }

        public static IEnumerator OnCollisionExit(CaseTable t)
        {
            return Table(t, "OnCollisionExit", FallingOnto<CollisionExitActor>(false, false, 10, true));
        }

        public static IEnumerator OnTriggerEnter(CaseTable t)
        {
            return Table(t, "OnTriggerEnter", FallingOnto<TriggerEnterActor>(true, false, 0, false));
        }

        public static IEnumerator OnTriggerStay(CaseTable t)
        {
            return Table(t, "OnTriggerStay", FallingOnto<TriggerStayActor>(true, false, 3, false));
        }

        public static IEnumerator OnTriggerExit(CaseTable t)
        {
            return Table(t, "OnTriggerExit", FallingOnto<TriggerExitActor>(true, false, 3, true));
        }

        public static IEnumerator OnCollisionEnter2D(CaseTable t)
        {
            return Table(t, "OnCollisionEnter2D", FallingOnto<CollisionEnter2DActor>(false, true, 0, false));
        }

        public static IEnumerator OnCollisionStay2D(CaseTable t)
        {
            return Table(t, "OnCollisionStay2D", FallingOnto<CollisionStay2DActor>(false, true, 10, false));
        }

        public static IEnumerator OnCollisionExit2D(CaseTable t)
        {
            return Table(t, "OnCollisionExit2D", FallingOnto<CollisionExit2DActor>(false, true, 10, true));
        }

        public static IEnumerator OnTriggerEnter2D(CaseTable t)
        {
            return Table(t, "OnTriggerEnter2D", FallingOnto<TriggerEnter2DActor>(true, true, 0, false));
        }

        public static IEnumerator OnTriggerStay2D(CaseTable t)
        {
            return Table(t, "OnTriggerStay2D", FallingOnto<TriggerStay2DActor>(true, true, 3, false));
        }

        public static IEnumerator OnTriggerExit2D(CaseTable t)
        {
            return Table(t, "OnTriggerExit2D", FallingOnto<TriggerExit2DActor>(true, true, 3, true));
        }

        // A character controller A moving down onto the floor B every frame.
        public static IEnumerator OnControllerColliderHit(CaseTable t)
        {
            return Table(t, "OnControllerColliderHit", stage => {
                GameObject a = stage.NewObject("A", new Vector3(0f, 1.6f, 0f));
                stage.sender = a.AddComponent<CharacterController>();
                GameObject b = stage.NewBox("B", Floor, false, false);
                stage.Receivers<ControllerHitActor>(a, b);
                a.AddComponent<ControllerDriver>();
            });
        }

        // A box A hanging by a weak fixed joint from a kinematic box B: its weight breaks the joint.
        public static IEnumerator OnJointBreak(CaseTable t)
        {
            return Table(t, "OnJointBreak", stage => {
                GameObject b = stage.NewBox("B", new Vector3(0f, 3f, 0f), true, false);
                b.GetComponent<Rigidbody>().isKinematic = true;
                GameObject a = stage.NewBox("A", new Vector3(0f, 1.9f, 0f), true, false);
                stage.Receivers<JointBreakActor>(a, b);
                stage.settleFrames = 0;
                stage.senderGoesAfterMessage = true;
                stage.trigger = () => {
                    FixedJoint joint = a.AddComponent<FixedJoint>();
                    joint.connectedBody = b.GetComponent<Rigidbody>();
                    joint.breakForce = 0.5f;
                    Plan.sender = joint;
                };
            });
        }
    }
}
