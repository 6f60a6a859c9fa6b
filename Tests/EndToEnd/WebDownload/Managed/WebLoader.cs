using System;
using System.Collections;
using TamsoEngine;

// Downloads picture.png, sound.wav and text.txt below the URL the test hands over in
// TAMSO_TEST_WEB_URL: shows the picture with the screen texture Shown and prints its size, the
// clip's length and the text; then asks for the screenshot "downloaded.png" and quits.
public class WebLoader : MonoBehaviour
{
    IEnumerator Start()
    {
        string root = Environment.GetEnvironmentVariable("TAMSO_TEST_WEB_URL");
        WWW picture = new WWW(root + "/picture.png");
        yield return picture;
        Texture2D texture = picture.texture;
        GameObject.Find("Shown").GetComponent<GUITexture>().texture = texture;
        print("web picture " + texture.width + "x" + texture.height + " " + (picture.error ?? "no error"));

        WWW sound = new WWW(root + "/sound.wav");
        yield return sound;
        AudioClip clip = sound.GetAudioClip(false);
        print("web clip " + (clip == null ? "none" : clip.length.ToString("F3", System.Globalization.CultureInfo.InvariantCulture)));

        WWW text = new WWW(root + "/text.txt");
        yield return text;
        print("web text " + text.text + " " + text.responseHeaders["CONTENT-TYPE"]);

        Application.CaptureScreenshot("downloaded.png");
        yield return null;
        yield return null;
        Application.Quit();
    }
}
