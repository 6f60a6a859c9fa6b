using System.Collections;
using TamsoEngine;
using TamsoEngine.SocialPlatforms;

// Signs in to the game service, reports an achievement and a score and loads the board, one
// after the other, printing "social <frame> <what> <result> <when>" for each callback, when being
// "in call" for a callback made within the request and "later" otherwise; then the same on the
// simulated platform. Quits once both are through.
public class SocialUser : MonoBehaviour
{
    int pending;
    bool calling;

    void Report(string what, object result)
    {
        print("social " + Time.frameCount + " " + what + " " + result + (calling ? " in call" : " later"));
        --pending;
    }

    IEnumerator WaitForCallbacks()
    {
        calling = false;
        for (int frame = 0; pending > 0 && frame < 5000; ++frame)
            yield return null;
    }

    IEnumerator Walk(string platform)
    {
        pending = 1;
        calling = true;
        Social.localUser.Authenticate(success => Report(platform + " authenticated", success + " " + Social.localUser.id));
        yield return StartCoroutine(WaitForCallbacks());
        pending = 1;
        calling = true;
        Social.ReportProgress("Achievement01", 100.0, success => Report(platform + " achievement", success));
        yield return StartCoroutine(WaitForCallbacks());
        pending = 1;
        calling = true;
        Social.ReportScore(500, "Leaderboard01", success => Report(platform + " score", success));
        yield return StartCoroutine(WaitForCallbacks());
        pending = 1;
        calling = true;
        ILeaderboard board = Social.CreateLeaderboard();
        board.id = "Leaderboard01";
        board.LoadScores(success => Report(platform + " board", success + " " + board.scores.Length));
        yield return StartCoroutine(WaitForCallbacks());
    }

    IEnumerator Start()
    {
        yield return StartCoroutine(Walk("service"));
        Social.Active = new SimulatedSocialPlatform();
        yield return StartCoroutine(Walk("simulated"));
        Application.Quit();
    }
}
