using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The scripts' GUI passes: the layout and repaint events of each frame go to every script
    // with OnGUI in turn; what a handler destroys goes when its script's pass ends (the pass draws
    // with the script's control state), and the event goes on with the scripts still there.
    public static class GUISenders
    {
        public static IEnumerator OnGUI(CaseTable t)
        {
            return Senders.Table(Senders.EveryReceiverAction(t, "OnGUI", Policy.AfterThePass, stage => {
                stage.NewCamera("Camera", 0f);
                stage.Receivers<GUIActor>();
            }));
        }
    }
}
