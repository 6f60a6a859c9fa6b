using System;
using System.Collections;
using System.Threading;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The network's callbacks on this player as the server, with a client player process on
    // 127.0.0.1 that connects again whenever it is not connected, calls the views of the level Net
    // and instantiates crates: the server's start, a player's arrival and departure, the client's
    // calls, the state the server writes and the crates instantiated here and by the client.
    // What OnSerializeNetworkView destroys goes when the state pass ends; everything else at once.
    public static class NetworkSenders
    {
        static int port;

        static IEnumerator Connected(CaseTable t)
        {
            // The client process starts before the server's socket exists, so that it holds none
            // of this process's sockets.
            if (port == 0)
            {
                port = SendersProbe.FreeUdpPort();
                SendersProbe.StartNetworkClient(port);
            }
            if (Network.peerType != NetworkPeerType.Server)
                Network.InitializeServer(4, port, false);
            for (int i = 0; i < 1500 && Network.connections.Length == 0; i++)
            {
                Thread.Sleep(2);
                yield return null;
            }
            t.True("the client is connected", Network.connections.Length > 0);
        }

        static void WaitOnTheClient(Stage stage)
        {
            stage.actFrames = 3000;
            stage.frameSleepMilliseconds = 2;
        }

        static void Restart()
        {
            Network.Disconnect();
            Network.InitializeServer(4, port, false);
        }

        static IEnumerator EveryAction(CaseTable t, string message, Policy policy, Action<Stage> build)
        {
            foreach (Act act in Senders.ReceiverActions)
            {
                yield return Connected(t);
                yield return Senders.Case(t, message, act, policy, build);
            }
        }

        static IEnumerator Table(CaseTable t, string message, Policy policy, Action<Stage> build)
        {
            return Senders.Table(EveryAction(t, message, policy, build));
        }

        static Action<Stage> Messaged<T>(Action trigger) where T : Actor
        {
            return stage => {
                stage.Receivers<T>();
                WaitOnTheClient(stage);
                stage.trigger = trigger;
            };
        }

        public static IEnumerator OnServerInitialized(CaseTable t)
        {
            return Table(t, "OnServerInitialized", Policy.AtOnce, Messaged<ServerInitializedActor>(Restart));
        }

        public static IEnumerator OnPlayerConnected(CaseTable t)
        {
            return Table(t, "OnPlayerConnected", Policy.AtOnce, Messaged<PlayerConnectedActor>(Restart));
        }

        // The connection the case closes is the one just seen: the case arms and closes it in the
        // step that saw it, with no frame between in which the link could end by itself.
        public static IEnumerator OnPlayerDisconnected(CaseTable t)
        {
            Action<Stage> messaged = Messaged<PlayerDisconnectedActor>(() => Network.CloseConnection(Network.connections[0], true));
            return Table(t, "OnPlayerDisconnected", Policy.AtOnce, stage => {
                messaged(stage);
                stage.settleFrames = 0;
            });
        }

        // The level Net anew; its view scripts act on the message.
        static Action<Stage> NetLevel(string message)
        {
            return stage => {
                Application.LoadLevel("Net");
                stage.settleFrames = 3;
                stage.message = message;
                stage.senderType = typeof(NetworkView);
                WaitOnTheClient(stage);
            };
        }

        public static IEnumerator RPC(CaseTable t)
        {
            return Table(t, "RPC", Policy.AtOnce, NetLevel("RPC"));
        }

        public static IEnumerator OnSerializeNetworkView(CaseTable t)
        {
            return Table(t, "OnSerializeNetworkView", Policy.AfterThePass, NetLevel("OnSerializeNetworkView"));
        }

        static GameObject Crate()
        {
            return (GameObject)Network.Instantiate(Prefabs.Crate, new Vector3(0f, 0f, 0f), new Quaternion(0f, 0f, 0f, 1f), 0);
        }

        // Every crate goes with the case, the client's too.
        static void Crates(Stage stage)
        {
            stage.message = "OnNetworkInstantiate";
            stage.senderType = typeof(NetworkView);
            stage.onDismantle = () => {
                foreach (Object actor in Object.FindObjectsOfType(typeof(InstantiateActor)))
                {
                    if (actor != null)
                        Object.Destroy(((Component)actor).gameObject);
                }
            };
            stage.made.Add(Crate());
        }

        static GameObject instantiated;

        // The server instantiates a second crate; the handler acting on it may destroy it, and then
        // the script gets no crate back.
        public static IEnumerator OnNetworkInstantiate(CaseTable t)
        {
            return Senders.Table(LocalCrates(t));
        }

        static IEnumerator LocalCrates(CaseTable t)
        {
            foreach (Act act in Senders.ReceiverActions)
            {
                yield return Connected(t);
                instantiated = null;
                yield return Senders.Case(t, "OnNetworkInstantiate", act, Policy.AtOnce, stage => {
                    Crates(stage);
                    stage.trigger = () => instantiated = Crate();
                });
                if (act == Act.DestroyOwnObject)
                    t.True("OnNetworkInstantiate DestroyOwnObject: no crate handed back", instantiated == null);
            }
        }

        // The client's crates arrive every second.
        public static IEnumerator OnNetworkInstantiateFromTheClient(CaseTable t)
        {
            return Table(t, "OnNetworkInstantiate from the client", Policy.AtOnce, stage => {
                Crates(stage);
                WaitOnTheClient(stage);
            });
        }
    }
}
