namespace TamsoEngine
{
    // The pointer messages scripts receive without casting rays of their own. The engine calls
    // DoSendMouseEvents once a frame, after input and before the scripts' Update. Two channels keep
    // their own hover and press state: channel 0 for the screen GUI elements a camera's GUILayer
    // finds under the pointer, channel 1 for the colliders a ray from a camera hits. The pointer is
    // Input.mousePosition and mouse button 0.
    internal static class SendMouseEvents
    {
        // The method names a script implements to receive the messages.
        internal const string PressMessage = "OnMouseDown";
        internal const string ClickMessage = "OnMouseUpAsButton";
        internal const string ReleaseMessage = "OnMouseUp";
        internal const string DragMessage = "OnMouseDrag";
        internal const string EnterMessage = "OnMouseEnter";
        internal const string OverMessage = "OnMouseOver";
        internal const string ExitMessage = "OnMouseExit";

        private const int GUIChannel = 0;
        private const int PhysicsChannel = 1;
        private const int IgnoreRaycastLayerBit = 1 << 2;

        // What a channel hit: the object to message and the camera it was hit through.
        private struct MouseHitRecord
        {
            public GameObject target;
            public Camera camera;

            public MouseHitRecord(GameObject target, Camera camera)
            {
                this.target = target;
                this.camera = camera;
            }

            // A handler of an earlier message may have destroyed the target: it gets no more.
            public void SendMessage(string name)
            {
                if (target != null)
                    target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
            }

            // Under the engine comparison: two empty records, or two whose objects are gone, are the same.
            public static bool SameHit(MouseHitRecord lhs, MouseHitRecord rhs)
            {
                return lhs.target == rhs.target && lhs.camera == rhs.camera;
            }

            public static implicit operator bool(MouseHitRecord hit)
            {
                return hit.target != null && hit.camera != null;
            }
        }

        // What each channel hit in the previous frame.
        private static readonly MouseHitRecord[] lastHits = new MouseHitRecord[2];
        // What each channel hit when button 0 went down; empty while no press is in progress.
        private static readonly MouseHitRecord[] mouseDownHits = new MouseHitRecord[2];
        // The reused result of the 2D ray query.
        private static readonly RaycastHit2D[] hits2D = new RaycastHit2D[1];

        // With mouseUsed set the GUI took the mouse this frame: both channels see nothing. With
        // skipTargetTextureCameras set, cameras that render into a texture are not looked through.
        private static void DoSendMouseEvents(int mouseUsed, int skipTargetTextureCameras)
        {
            Vector3 mousePosition = Input.mousePosition;
            Camera[] cameras = Camera.allCameras;
            MouseHitRecord[] hits = new MouseHitRecord[2];
            if (mouseUsed == 0)
            {
                // A later camera overwrites what an earlier one found in the same channel.
                foreach (Camera camera in cameras)
                {
                    if (skipTargetTextureCameras != 0 && camera.targetTexture != null)
                        continue;
                    if (!camera.pixelRect.Contains(mousePosition))
                        continue;
                    HitGUI(camera, mousePosition, ref hits[GUIChannel]);
                    if (camera.eventMask != 0)
                        HitColliders(camera, mousePosition, ref hits[PhysicsChannel]);
                }
            }
            DispatchMouseEvents(GUIChannel, hits[GUIChannel]);
            DispatchMouseEvents(PhysicsChannel, hits[PhysicsChannel]);
        }

        private static void HitGUI(Camera camera, Vector3 mousePosition, ref MouseHitRecord hit)
        {
            GUILayer layer = camera.GetComponent<GUILayer>();
            if (layer == null)
                return;
            GUIElement element = layer.HitTest(mousePosition);
            if (element != null)
                hit = new MouseHitRecord(element.gameObject, camera);
        }

        private static void HitColliders(Camera camera, Vector3 mousePosition, ref MouseHitRecord hit)
        {
            int mask = camera.cullingMask & camera.eventMask & ~IgnoreRaycastLayerBit;
            float distance = camera.farClipPlane;
            if (distance > 0f)
            {
                Ray ray = camera.ScreenPointToRay(mousePosition);
                RaycastHit found;
                if (Physics.Raycast(ray, out found, distance, mask))
                {
                    Rigidbody body = found.rigidbody;
                    hit = new MouseHitRecord(body != null ? body.gameObject : found.collider.gameObject, camera);
                    return;
                }
                GameObject found2D = FirstHit2D(ray, distance, mask);
                if (found2D != null)
                    hit = new MouseHitRecord(found2D, camera);
                return;
            }
            // A camera that sees nothing but clears the picture hides what earlier cameras found.
            CameraClearFlags clear = camera.clearFlags;
            if (clear == CameraClearFlags.Skybox || clear == CameraClearFlags.SolidColor)
                hit = new MouseHitRecord();
        }

        // The object of the 2D collider the ray hits, or of its 2D rigidbody when it has one; null
        // unless the ray found exactly one intersection.
        private static GameObject FirstHit2D(Ray ray, float distance, int layerMask)
        {
            if (Physics2D.GetRayIntersectionNonAlloc(ray, hits2D, distance, layerMask) != 1)
                return null;
            RaycastHit2D found = hits2D[0];
            Rigidbody2D body = found.rigidbody;
            if (body != null)
                return body.gameObject;
            Collider2D collider = found.collider;
            return collider != null ? collider.gameObject : null;
        }

        // Button 0 only: press, or click then release, or drag; then exit, enter and over (or over
        // alone).
        private static void DispatchMouseEvents(int channel, MouseHitRecord hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);
            if (down)
            {
                if (hit)
                {
                    mouseDownHits[channel] = hit;
                    mouseDownHits[channel].SendMessage(PressMessage);
                }
            }
            else if (!held)
            {
                if (mouseDownHits[channel])
                {
                    if (MouseHitRecord.SameHit(hit, mouseDownHits[channel]))
                        mouseDownHits[channel].SendMessage(ClickMessage);
                    mouseDownHits[channel].SendMessage(ReleaseMessage);
                    mouseDownHits[channel] = new MouseHitRecord();
                }
            }
            else if (mouseDownHits[channel])
            {
                mouseDownHits[channel].SendMessage(DragMessage);
            }

            if (MouseHitRecord.SameHit(hit, lastHits[channel]))
            {
                if (hit)
                    hit.SendMessage(OverMessage);
            }
            else
            {
                if (lastHits[channel])
                    lastHits[channel].SendMessage(ExitMessage);
                if (hit)
                {
                    hit.SendMessage(EnterMessage);
                    hit.SendMessage(OverMessage);
                }
            }
            lastHits[channel] = hit;
        }
    }
}
