using TamsoEngine;

// Builds a clip from code on its Animation component, cross-fades to it and logs the event and
// the state's normalized time each frame; once the state has stopped, samples the clip's end.
public class ClipBuilder : MonoBehaviour
{
    const int kSampleFrame = 75;

    AnimationState state;
    int frames;

    void Start()
    {
        AnimationClip clip = new AnimationClip();
        clip.name = "Built";
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 0f, 1f, 2f));
        AnimationEvent halfWay = new AnimationEvent();
        halfWay.time = 0.5f;
        halfWay.functionName = "OnHalfWay";
        halfWay.floatParameter = 0.75f;
        clip.AddEvent(halfWay);
        animation.AddClip(clip, "Built");
        animation.CrossFade("Built");
        state = animation["Built"];
        print(name + " plays " + state.name + " of length " + state.length.ToString("F3"));
    }

    void OnHalfWay(float value)
    {
        print(name + " event " + value.ToString("F2") + " at " + state.normalizedTime.ToString("F3"));
    }

    void LateUpdate()
    {
        frames++;
        if (frames < kSampleFrame)
        {
            print(name + " normalized " + state.normalizedTime.ToString("F3") + (state.enabled ? " playing" : " stopped"));
            return;
        }
        if (frames == kSampleFrame)
        {
            state.enabled = true;
            state.weight = 1f;
            state.time = 1f;
            animation.Sample();
            state.enabled = false;
            print(name + " sampled at " + state.normalizedTime.ToString("F3"));
        }
        print(name + " at " + transform.position.x.ToString("F3"));
    }
}
