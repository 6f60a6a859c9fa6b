using System;
using System.Threading;
using TamsoEngine;

// Starts as the server or as a client by the environment (TAMSO_NETWORK_ROLE, and the server's
// port in TAMSO_NETWORK_PORT for a client) and plays its part: the server moves the ball, greets
// through a buffered call, instantiates a crate once two clients reported, destroys it and says
// goodbye; a client reports to the server, logs the ball's positions, the greeting, the crate's
// arrival and departure, and quits on the goodbye. Every line a peer logs starts with "net: ".
public class Peer : MonoBehaviour
{
    public GameObject crate;

    bool server;
    int reports;
    int framesAfterBye = -1;
    int moves;
    GameObject made;
    int framesWithCrate;
    bool crateSeen;
    bool crateGone;
    float lastBallX = -1.0F;

    static void Say(string text)
    {
        print("net: " + text);
    }

    void Start()
    {
        server = Environment.GetEnvironmentVariable("TAMSO_NETWORK_ROLE") == "server";
        if (server)
        {
            NetworkConnectionError error = Network.InitializeServer(4, 0, false);
            Say("server started " + error + " port " + Network.player.port);
            return;
        }
        int port = int.Parse(Environment.GetEnvironmentVariable("TAMSO_NETWORK_PORT"));
        Say("client connecting " + Network.Connect("127.0.0.1", port));
    }

    void Update()
    {
        // The peers run headless frame after frame: a short sleep keeps three of them from spinning.
        Thread.Sleep(2);
        if (server)
            UpdateServer();
        else
            UpdateClient();
    }

    void UpdateServer()
    {
        GameObject ball = GameObject.Find("Ball");
        if (Network.connections.Length > 0 && ball != null)
        {
            ++moves;
            ball.transform.position = new Vector3((moves / 10) * 1.0F, 0.0F, 0.0F);
        }
        if (made != null && ++framesWithCrate == 200)
        {
            Network.Destroy(made);
            Say("crate destroyed");
            networkView.RPC("Bye", RPCMode.Others);
            framesAfterBye = 0;
        }
        if (framesAfterBye >= 0 && ++framesAfterBye == 200)
        {
            Say("server done");
            Application.Quit();
        }
    }

    void UpdateClient()
    {
        GameObject ball = GameObject.Find("Ball");
        if (ball != null && ball.transform.position.x != lastBallX)
        {
            lastBallX = ball.transform.position.x;
            Say("ball at " + lastBallX);
        }
        GameObject clone = GameObject.Find("Crate(Clone)");
        if (clone != null && !crateSeen)
        {
            crateSeen = true;
            Say("crate appeared");
        }
        if (clone == null && crateSeen && !crateGone)
        {
            crateGone = true;
            Say("crate gone");
        }
        if (framesAfterBye >= 0 && ++framesAfterBye == 20)
            Application.Quit();
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        Say("player connected " + player);
        if (Network.connections.Length == 1)
            networkView.RPC("Hello", RPCMode.AllBuffered, "greeting");
    }

    void OnConnectedToServer()
    {
        Say("connected as " + Network.player);
        networkView.RPC("Report", RPCMode.Server, 7);
    }

    [RPC]
    void Hello(string text)
    {
        Say("hello " + text);
    }

    [RPC]
    void Report(int value, NetworkMessageInfo info)
    {
        ++reports;
        Say("report " + value + " from " + info.sender);
        if (reports == 2)
            made = (GameObject)Network.Instantiate(crate, new Vector3(0, 1, 0), Quaternion.Identity, 0);
    }

    // The destruction that came with the goodbye takes effect at the frame's end: the client looks
    // a few frames more before it quits.
    [RPC]
    void Bye()
    {
        Say("bye");
        framesAfterBye = 0;
    }
}
