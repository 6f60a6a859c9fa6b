using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The mouse messages the scripts' event dispatch sends to the collider under the pointer of
    // each frame, box A on the left (two actors) and box B on the right (the third): what a
    // handler destroys goes at once, and the dispatch sends nothing more to what is gone.
    public static class MouseSenders
    {
        static readonly Vector3 Left = new Vector3(-1.5f, 0f, 0f);
        static readonly Vector3 Right = new Vector3(1.5f, 0f, 0f);
        static readonly Vector3 Between = new Vector3(0f, 3f, 0f);

        static void Point(Camera camera, Vector3 at, bool held)
        {
            Vector3 screen = camera.WorldToScreenPoint(at);
            SendersProbe.SetPointer(screen.x, screen.y, held);
        }

        // The pointer starts released where given, is held or not after a frame, and the trigger
        // moves it to the given place.
        static Action<Stage> Boxes<T>(Vector3 start, bool startHeld, int settleFrames, Vector3 end, bool endHeld) where T : Actor
        {
            return stage => {
                Camera camera = stage.NewCamera("Camera", 0f);
                GameObject a = stage.NewBox("A", Left, false, false);
                GameObject b = stage.NewBox("B", Right, false, false);
                stage.Receivers<T>(a, b);
                stage.sender = a.GetComponent<Collider>();
                Point(camera, start, false);
                stage.afterFirstFrame = () => Point(camera, start, startHeld);
                stage.settleFrames = settleFrames + 1;
                stage.trigger = () => Point(camera, end, endHeld);
            };
        }

        static IEnumerator Table(CaseTable t, string message, Action<Stage> build)
        {
            return Senders.Table(Senders.EveryReceiverAction(t, message, Policy.AtOnce, build));
        }

        public static IEnumerator OnMouseEnter(CaseTable t)
        {
            return Table(t, "OnMouseEnter", Boxes<MouseEnterActor>(Between, false, 1, Left, false));
        }

        public static IEnumerator OnMouseOver(CaseTable t)
        {
            return Table(t, "OnMouseOver", Boxes<MouseOverActor>(Left, false, 2, Left, false));
        }

        public static IEnumerator OnMouseExit(CaseTable t)
        {
            return Table(t, "OnMouseExit", Boxes<MouseExitActor>(Left, false, 2, Right, false));
        }

        public static IEnumerator OnMouseDown(CaseTable t)
        {
            return Table(t, "OnMouseDown", Boxes<MouseDownActor>(Left, false, 2, Left, true));
        }

        public static IEnumerator OnMouseDrag(CaseTable t)
        {
            return Table(t, "OnMouseDrag", Boxes<MouseDragActor>(Left, true, 2, Left, true));
        }

        public static IEnumerator OnMouseUp(CaseTable t)
        {
            return Table(t, "OnMouseUp", Boxes<MouseUpActor>(Left, true, 2, Left, false));
        }

        public static IEnumerator OnMouseUpAsButton(CaseTable t)
        {
            return Table(t, "OnMouseUpAsButton", Boxes<MouseUpAsButtonActor>(Left, true, 2, Left, false));
        }
    }
}
