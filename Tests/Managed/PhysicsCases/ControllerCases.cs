
using System.Collections.Generic;
using TamsoEngine;

namespace TamsoTests
{
    // Records the hits of a controller's moves; disables the controller at the first hit when
    // asked to.
    public class HitCounter : MonoBehaviour
    {
        public List<ControllerColliderHit> hits = new List<ControllerColliderHit>();
        public bool disableAtFirst;

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            hits.Add(hit);
            if (disableAtFirst)
                hit.controller.enabled = false;
        }
    }

    // Acts at the first hit of a move: moves the controller again, tries to destroy an object
    // immediately, or tries to destroy the controller immediately.
    public class HitActor : MonoBehaviour
    {
        public List<ControllerColliderHit> hits = new List<ControllerColliderHit>();
        public Vector3 nestedMove;
        public GameObject destroyAtFirst;
        public bool destroyControllerAtFirst;
        public bool destroyAfterNestedMove;
        public CollisionFlags nestedFlags;

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            hits.Add(hit);
            if (hits.Count != 1)
                return;
            if (nestedMove != Vector3.Zero)
            {
                Vector3 move = nestedMove;
                nestedMove = Vector3.Zero;
                nestedFlags = hit.controller.Move(move);
            }
            if (destroyAtFirst != null)
                Object.DestroyImmediate(destroyAtFirst);
            if (destroyControllerAtFirst)
                Object.DestroyImmediate(hit.controller);
        }
    }

    // A handler whose parameter is of another type.
    public class WrongHandler : MonoBehaviour
    {
        void OnControllerColliderHit(Collision collision)
        {
        }
    }

    public static class ControllerCases
    {
        static BoxCollider MakeBox(string name, Vector3 position, Vector3 size)
        {
            BoxCollider box = new GameObject(name).AddComponent<BoxCollider>();
            PhysicsProbe.Place(box.transform, position);
            box.size = size;
            return box;
        }

        static CharacterController MakeController(Vector3 position)
        {
            GameObject walker = new GameObject("Walker");
            PhysicsProbe.Place(walker.transform, position);
            CharacterController controller = walker.AddComponent<CharacterController>();
            controller.radius = 0.5f;
            return controller;
        }

        public static void Flags(CaseTable t)
        {
            t.Equal("None", (int)CollisionFlags.None, 0);
            t.Equal("Sides", (int)CollisionFlags.Sides, 1);
            t.Equal("Above", (int)CollisionFlags.Above, 2);
            t.Equal("Below", (int)CollisionFlags.Below, 4);

            CharacterController controller = MakeController(new Vector3(0f, 20f, 0f));
            t.Equal("a free-standing null move", controller.Move(new Vector3(0f, 0f, 0f)), CollisionFlags.None);
            t.Exact("velocity becomes zero", controller.velocity, new Vector3(0f, 0f, 0f));
            t.Exact("default radius as set", controller.radius, 0.5f);
            t.Exact("default height", controller.height, 2f);
            t.Exact("default slope limit", controller.slopeLimit, 45f);
            t.Exact("default step offset", controller.stepOffset, 0.3f);
            t.True("detects collisions", controller.detectCollisions);
            PhysicsProbe.ClearLog();
            controller.isTrigger = true;
            t.True("never a trigger", !controller.isTrigger);
            t.True("says so", PhysicsProbe.LogText().Contains("A Character Controller cannot be a trigger."));
            controller.center = new Vector3(0f, 1f, 0f);
            t.Exact("center as set", controller.center, new Vector3(0f, 1f, 0f));
            Object.DestroyImmediate(controller.gameObject);
        }

        // One hit per shape touched, in order, only with a handler; a handler that disables the
        // controller stops the rest and keeps the previous state.
        public static void Hits(CaseTable t)
        {
            BoxCollider floor = MakeBox("Floor", new Vector3(0f, -1f, 0f), new Vector3(40f, 2f, 40f));
            BoxCollider wall = MakeBox("Wall", new Vector3(3f, 2f, 0f), new Vector3(2f, 4f, 40f));
            CharacterController controller = MakeController(new Vector3(0f, 1.1f, 0f));
            t.Equal("without a handler", controller.Move(new Vector3(0f, -1f, 0f)), CollisionFlags.Below);

            HitCounter counter = controller.gameObject.AddComponent<HitCounter>();
            CollisionFlags flags = controller.Move(new Vector3(3f, -0.1f, 0f));
            t.Equal("wall and floor", flags, CollisionFlags.Sides | CollisionFlags.Below);
            t.True("grounded", controller.isGrounded);
            t.Equal("two hits", counter.hits.Count, 2);
            bool both = counter.hits.Count == 2 &&
                        ((counter.hits[0].collider == wall && counter.hits[1].collider == floor) ||
                         (counter.hits[0].collider == floor && counter.hits[1].collider == wall));
            t.True("one per shape", both);
            if (counter.hits.Count > 0)
            {
                ControllerColliderHit first = counter.hits[0];
                t.True("the controller", first.controller == controller);
                t.True("not pushing", !first.push);
                t.Exact("the move's length", first.moveLength, Mathf.Sqrt(9.01f));
                t.True("the collider's object", first.gameObject == first.collider.gameObject);
                t.True("a static collider has no body", first.rigidbody == null);
            }

            Vector3 velocity = controller.velocity;
            Vector3 position = controller.transform.position;
            counter.hits.Clear();
            counter.disableAtFirst = true;
            controller.Move(new Vector3(1f, -0.1f, 0f));
            t.Equal("only the first hit", counter.hits.Count, 1);
            t.Exact("velocity kept", controller.velocity, velocity);
            t.Exact("transform kept", controller.transform.position, position);
            t.Equal("disabled moves nothing", controller.Move(new Vector3(-1f, 0f, 0f)), CollisionFlags.None);

            Object.DestroyImmediate(controller.gameObject);
            Object.DestroyImmediate(floor.gameObject);
            Object.DestroyImmediate(wall.gameObject);
        }

        // A move from a handler reports its own hits; the outer move still reports its own, and
        // immediate destruction stays refused until the outer move's messages are done. A
        // controller whose script tries to destroy it at the first of three hits is kept, and
        // the other two hits still arrive.
        public static void HandlerActions(CaseTable t)
        {
            BoxCollider floor = MakeBox("Floor", new Vector3(0f, -1f, 0f), new Vector3(40f, 2f, 40f));
            BoxCollider wall = MakeBox("Wall", new Vector3(3f, 2f, 0f), new Vector3(2f, 4f, 40f));
            BoxCollider back = MakeBox("Back", new Vector3(0f, 2f, 3f), new Vector3(40f, 4f, 2f));
            GameObject victim = new GameObject("Victim");

            CharacterController controller = MakeController(new Vector3(0f, 1.1f, 0f));
            HitActor actor = controller.gameObject.AddComponent<HitActor>();
            actor.nestedMove = new Vector3(0f, -0.05f, 0f);
            actor.destroyAtFirst = victim;
            PhysicsProbe.ClearLog();
            float outerLength = Mathf.Sqrt(9.01f);
            CollisionFlags flags = controller.Move(new Vector3(3f, -0.1f, 0f));
            t.Equal("the outer move's flags", flags, CollisionFlags.Sides | CollisionFlags.Below);
            t.Equal("the nested move stands on the floor", actor.nestedFlags, CollisionFlags.Below);
            int outer = 0;
            int nested = 0;
            foreach (ControllerColliderHit hit in actor.hits)
            {
                if (Mathf.Abs(hit.moveLength - outerLength) < 1e-4f)
                    ++outer;
                else if (Mathf.Abs(hit.moveLength - 0.05f) < 1e-4f)
                    ++nested;
            }
            t.Equal("the outer move's two hits", outer, 2);
            t.True("and the nested move's own", nested >= 1);
            t.True("an immediate destroy after the nested move is still refused", victim != null);
            t.True("with the message", PhysicsProbe.LogText().Contains("immediately is not permitted"));
            Object.DestroyImmediate(victim);
            t.True("once the move is done it is allowed", victim == null);
            Object.DestroyImmediate(controller.gameObject);

            CharacterController cornered = MakeController(new Vector3(1.4f, 1.1f, 1.4f));
            HitActor destroyer = cornered.gameObject.AddComponent<HitActor>();
            destroyer.destroyControllerAtFirst = true;
            PhysicsProbe.ClearLog();
            cornered.Move(new Vector3(1f, -0.1f, 1f));
            t.Equal("three hits", destroyer.hits.Count, 3);
            t.True("the controller is kept", cornered != null);
            t.True("and the refusal logged", PhysicsProbe.LogText().Contains("immediately is not permitted"));
            t.Equal("it still moves", cornered.Move(new Vector3(0f, -0.1f, 0f)) & CollisionFlags.Below, CollisionFlags.Below);

            Object.DestroyImmediate(cornered.gameObject);
            Object.DestroyImmediate(floor.gameObject);
            Object.DestroyImmediate(wall.gameObject);
            Object.DestroyImmediate(back.gameObject);
        }

        public static void WrongParameter(CaseTable t)
        {
            BoxCollider floor = MakeBox("Floor", new Vector3(0f, -1f, 0f), new Vector3(40f, 2f, 40f));
            CharacterController controller = MakeController(new Vector3(0f, 1.1f, 0f));
            controller.gameObject.AddComponent<WrongHandler>();
            PhysicsProbe.ClearLog();
            controller.Move(new Vector3(0f, -1f, 0f));
            t.True("the mismatch is logged", PhysicsProbe.LogText().Contains("couldn't be called because the expected parameter"));
            Object.DestroyImmediate(controller.gameObject);
            Object.DestroyImmediate(floor.gameObject);
        }
    }
}
