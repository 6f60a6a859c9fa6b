using System.Collections;
using TamsoEngine;

// The first scene's picture: lays its GUI texture over the whole screen, waits five seconds of
// game time and loads the menu.
public class SplashScreen : MonoBehaviour
{
    const float ShowSeconds = 5.0f;

    IEnumerator Start()
    {
        transform.position = Vector3.Zero;
        transform.localScale = Vector3.Zero;
        guiTexture.pixelInset = new Rect(0, 0, Screen.width, Screen.height);
        yield return new WaitForSeconds(ShowSeconds);
        Application.LoadLevel(GameNames.MenuScene);
    }
}
