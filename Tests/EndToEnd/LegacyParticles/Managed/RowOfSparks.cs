using TamsoEngine;

// Emits five red particles of size 0.5, one unit apart along x from (-2, 0, 0) to (2, 0, 0),
// with colour animation off so they keep their colour.
public class RowOfSparks : MonoBehaviour
{
    void Start()
    {
        GetComponent<ParticleAnimator>().doesAnimateColor = false;
        ParticleEmitter emitter = GetComponent<ParticleEmitter>();
        for (int i = 0; i < 5; i++)
            emitter.Emit(new Vector3(i - 2f, 0f, 0f), Vector3.Zero, 0.5f, 100f, new Color(1f, 0f, 0f, 1f));
        Debug.LogMessage("Sparks: " + emitter.particleCount);
    }
}
