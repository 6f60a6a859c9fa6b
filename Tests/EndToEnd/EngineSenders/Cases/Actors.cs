using System;
using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // What the first handler called in a case does from inside the engine's message.
    public enum Act
    {
        DestroyOwnObject,      // DestroyImmediate of the receiver's game object
        DestroyOwnScript,      // DestroyImmediate of the handler's own script component
        DestroyNextScript,     // DestroyImmediate of the other script on the receiver that takes the message too
        DestroySender,         // DestroyImmediate of the component that sends (camera, renderer, collider, ...)
        DestroyOtherReceiver,  // DestroyImmediate of the game object of another receiver of the same sender
        DeactivateOwnObject,   // SetActive(false) of the receiver's game object
        DestroyOwnObjectLater, // Destroy of the receiver's game object
        DestroyRendererAhead,  // DestroyImmediate of a renderer the camera draws this frame
        FlushTerrain,          // terrain.Flush()
        DisableTerrain,        // terrain.enabled = false
        DestroyTerrain,        // DestroyImmediate of the terrain component
        DestroyTerrainObject,  // DestroyImmediate of the terrain's game object
        LoadLevel,             // Application.LoadLevel of the level Loaded
        UnloadMaterialAhead,   // Resources.UnloadAsset of the material the renderer ahead wears
        UnloadBundleAhead,     // Unload(true) of the bundle that material came from
        // Changes of the dressed terrain's asset the camera draws (Stage.NewDressedTerrain):
        ChangeSplats,          // splatPrototypes: the second layer alone instead of five
        PaintSplats,           // SetAlphamaps of the whole map, all weight on the last layer
        ChangeTreePrototypes,  // treePrototypes anew, of the same prefab
        ChangeTrees,           // treeInstances: the first tree alone
        AddTree,               // terrain.AddTreeInstance of one more tree
        ReplantTrees,          // treeInstances emptied, then terrain.AddTreeInstance of one tree
        ChangeDetailPrototypes, // detailPrototypes anew, of another colour
        PaintDetails,          // SetDetailLayer of the whole layer, one grass a sample
        ThinDetails,           // terrain.detailObjectDensity halved
        RaiseHeights,          // SetHeightsDelayLOD of the whole map, then ApplyDelayedHeightmapModification
        // The same changes, then a second camera that sees the terrain renders from the handler:
        ChangeTreesUnderASecondCamera,  // ChangeTrees
        RaiseHeightsUnderASecondCamera, // SetHeights of the whole map
        RaiseHeightsUnderItsOwnCamera,  // SetHeights of the whole map, then the drawing camera itself renders
        // Changes of the text mesh and particle renderers before the camera (DrawnChanges.Dress):
        ChangeTextAhead,       // the text mesh's text and character size
        ChangeParticlesAhead,  // the particle renderer drawing meshes, then Clear and Emit
        ChangeLegacyParticlesAhead, // the legacy particle renderer stretching, then ClearParticles and Emit
    }

    // The running case: the action, armed until the first handler called performs it, what it
    // acted on and what it saw right after.
    public static class Plan
    {
        public static Act act;
        public static bool armed;
        public static bool acted;
        public static string actedIn;
        public static Object victim;
        public static bool victimGoneAtOnce;
        public static int actedAtFrame;
        // The scene the case made: the sending component, a renderer the camera draws (and the
        // bundle of its material), a terrain.
        public static Component sender;
        public static Type senderType;
        public static Renderer ahead;
        public static AssetBundle bundle;
        public static Terrain terrain;
        // Only a call while this camera renders acts (the witness renders too); null: any call.
        public static Camera whileRendering;
        // Only this message acts; null: any.
        public static string onlyMessage;
        public static readonly List<string> received = new List<string>();

        public static void Arm(Act action)
        {
            act = action;
            armed = true;
            acted = false;
            actedIn = null;
            victim = null;
            victimGoneAtOnce = false;
            actedAtFrame = -1;
            sender = null;
            senderType = null;
            ahead = null;
            bundle = null;
            terrain = null;
            whileRendering = null;
            onlyMessage = null;
            received.Clear();
        }
    }

    // A receiver of the engine's messages: each derived class takes one message and passes it to
    // Received. Two actors on one game object are partners; a case's second receiver is the rival.
    public class Actor : MonoBehaviour
    {
        public Actor partner;
        public Actor rival;

        protected void Received(string message)
        {
            Plan.received.Add(name + "." + message);
            if (!Plan.armed || (Plan.whileRendering != null && Camera.current != Plan.whileRendering) ||
                (Plan.onlyMessage != null && Plan.onlyMessage != message))
                return;
            if (partner == null && rival == null)
                FindPartnerAndRival();
            Plan.armed = false;
            Plan.actedIn = message;
            Plan.actedAtFrame = SendersProbe.FinishedFrames();
            Perform();
            Plan.victimGoneAtOnce = Plan.victim == null;
            Plan.acted = true;
        }

        // For an actor a level or a prefab brought in: the other actor of its class on its object,
        // and one on another object.
        void FindPartnerAndRival()
        {
            foreach (Object found in FindObjectsOfType(GetType()))
            {
                Actor other = found as Actor;
                if (other == null || other == this)
                    continue;
                if (other.gameObject == gameObject)
                    partner = other;
                else if (rival == null)
                    rival = other;
            }
        }

        void Perform()
        {
            switch (Plan.act)
            {
            case Act.DestroyOwnObject:
                DestroyNow(gameObject);
                break;
            case Act.DestroyOwnScript:
                DestroyNow(this);
                break;
            case Act.DestroyNextScript:
                DestroyNow(partner);
                break;
            case Act.DestroySender:
                DestroyNow(Plan.sender != null ? Plan.sender : GetComponent(Plan.senderType));
                break;
            case Act.DestroyOtherReceiver:
                DestroyNow(rival.gameObject);
                break;
            case Act.DeactivateOwnObject:
                Plan.victim = gameObject;
                gameObject.SetActive(false);
                break;
            case Act.DestroyOwnObjectLater:
                Plan.victim = gameObject;
                Destroy(gameObject);
                break;
            case Act.DestroyRendererAhead:
                DestroyNow(Plan.ahead.gameObject);
                break;
            case Act.FlushTerrain:
                Plan.victim = Plan.terrain;
                Plan.terrain.Flush();
                break;
            case Act.DisableTerrain:
                Plan.victim = Plan.terrain;
                Plan.terrain.enabled = false;
                break;
            case Act.DestroyTerrain:
                DestroyNow(Plan.terrain);
                break;
            case Act.DestroyTerrainObject:
                DestroyNow(Plan.terrain.gameObject);
                break;
            case Act.LoadLevel:
                Application.LoadLevel("Loaded");
                break;
            case Act.UnloadMaterialAhead:
                Plan.victim = Plan.ahead.sharedMaterial;
                Resources.UnloadAsset(Plan.victim);
                break;
            case Act.UnloadBundleAhead:
                Plan.victim = Plan.ahead.sharedMaterial;
                Plan.bundle.Unload(true);
                break;
            default:
                if (DrawnChanges.IsChange(Plan.act))
                    DrawnChanges.Perform(Plan.act);
                else
                    TerrainChanges.Perform(Plan.act, Plan.terrain);
                break;
            }
        }

        static void DestroyNow(Object victim)
        {
            Plan.victim = victim;
            DestroyImmediate(victim);
        }
    }

    public class BecameVisibleActor : Actor
    {
        void OnBecameVisible() { Received("OnBecameVisible"); }
    }

    public class BecameInvisibleActor : Actor
    {
        void OnBecameInvisible() { Received("OnBecameInvisible"); }
    }

    public class WillRenderObjectActor : Actor
    {
        void OnWillRenderObject() { Received("OnWillRenderObject"); }
    }

    public class PreCullActor : Actor
    {
        void OnPreCull() { Received("OnPreCull"); }
    }

    public class PreRenderActor : Actor
    {
        void OnPreRender() { Received("OnPreRender"); }
    }

    public class PostRenderActor : Actor
    {
        void OnPostRender() { Received("OnPostRender"); }
    }

    public class RenderObjectActor : Actor
    {
        void OnRenderObject() { Received("OnRenderObject"); }
    }

    public class RenderImageActor : Actor
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            Graphics.Blit(source, destination);
            Received("OnRenderImage");
        }
    }

    public class GUIActor : Actor
    {
        void OnGUI()
        {
            GUI.Label(new Rect(10f, 10f, 100f, 20f), name);
            Received("OnGUI");
        }
    }

    public class CollisionEnterActor : Actor
    {
        void OnCollisionEnter(Collision collision) { Received("OnCollisionEnter"); }
    }

    public class CollisionStayActor : Actor
    {
        void OnCollisionStay(Collision collision) { Received("OnCollisionStay"); }
    }

    public class CollisionExitActor : Actor
    {
        void OnCollisionExit(Collision collision) { Received("OnCollisionExit"); }
    }

    public class TriggerEnterActor : Actor
    {
        void OnTriggerEnter(Collider other) { Received("OnTriggerEnter"); }
    }

    public class TriggerStayActor : Actor
    {
        void OnTriggerStay(Collider other) { Received("OnTriggerStay"); }
    }

    public class TriggerExitActor : Actor
    {
        void OnTriggerExit(Collider other) { Received("OnTriggerExit"); }
    }

    public class ControllerHitActor : Actor
    {
        void OnControllerColliderHit(ControllerColliderHit hit) { Received("OnControllerColliderHit"); }
    }

    public class JointBreakActor : Actor
    {
        void OnJointBreak(float impulse) { Received("OnJointBreak"); }
    }

    public class CollisionEnter2DActor : Actor
    {
        void OnCollisionEnter2D(Collision2D collision) { Received("OnCollisionEnter2D"); }
    }

    public class CollisionStay2DActor : Actor
    {
        void OnCollisionStay2D(Collision2D collision) { Received("OnCollisionStay2D"); }
    }

    public class CollisionExit2DActor : Actor
    {
        void OnCollisionExit2D(Collision2D collision) { Received("OnCollisionExit2D"); }
    }

    public class TriggerEnter2DActor : Actor
    {
        void OnTriggerEnter2D(Collider2D other) { Received("OnTriggerEnter2D"); }
    }

    public class TriggerStay2DActor : Actor
    {
        void OnTriggerStay2D(Collider2D other) { Received("OnTriggerStay2D"); }
    }

    public class TriggerExit2DActor : Actor
    {
        void OnTriggerExit2D(Collider2D other) { Received("OnTriggerExit2D"); }
    }

    public class ParticleCollisionActor : Actor
    {
        void OnParticleCollision(GameObject other) { Received("OnParticleCollision"); }
    }

    public class MouseDownActor : Actor
    {
        void OnMouseDown() { Received("OnMouseDown"); }
    }

    public class MouseUpActor : Actor
    {
        void OnMouseUp() { Received("OnMouseUp"); }
    }

    public class MouseUpAsButtonActor : Actor
    {
        void OnMouseUpAsButton() { Received("OnMouseUpAsButton"); }
    }

    public class MouseDragActor : Actor
    {
        void OnMouseDrag() { Received("OnMouseDrag"); }
    }

    public class MouseEnterActor : Actor
    {
        void OnMouseEnter() { Received("OnMouseEnter"); }
    }

    public class MouseOverActor : Actor
    {
        void OnMouseOver() { Received("OnMouseOver"); }
    }

    public class MouseExitActor : Actor
    {
        void OnMouseExit() { Received("OnMouseExit"); }
    }

    public class ApplicationPauseActor : Actor
    {
        void OnApplicationPause(bool paused) { Received("OnApplicationPause"); }
    }

    // Takes the messages scripts send by name, and the calls Invoke schedules.
    public class ScriptMessageActor : Actor
    {
        void OnScriptMessage() { Received("OnScriptMessage"); }
        void Invoked() { Received("Invoked"); }
    }

    public class DisableActor : Actor
    {
        void OnDisable() { Received("OnDisable"); }
    }

    public class DestroyActor : Actor
    {
        void OnDestroy() { Received("OnDestroy"); }
    }

    // Acts from a coroutine step after the wait of its kind; a coroutine of a component that went
    // or whose object was deactivated never takes another step.
    public class CoroutineActor : Actor
    {
        public static bool steppedAfterActing;

        public IEnumerator Run(object wait)
        {
            steppedAfterActing = false;
            yield return wait;
            Received("coroutine step");
            yield return null;
            steppedAfterActing = true;
        }
    }

    // Moves its character controller down a little every frame.
    public class ControllerDriver : MonoBehaviour
    {
        void Update()
        {
            CharacterController controller = GetComponent<CharacterController>();
            if (controller != null && controller.enabled)
                controller.Move(new Vector3(0f, -0.2f, 0f));
        }
    }
}
