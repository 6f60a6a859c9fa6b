using TamsoEngine;

// Pauses the system and sets ten red particles of size 0.5 with long lives: two rows of five,
// one unit apart along x from -2 to 2, at y 1 and -1; prints the count read back.
public class PlacedParticles : MonoBehaviour
{
    void Start()
    {
        ParticleSystem system = GetComponent<ParticleSystem>();
        system.Pause();
        ParticleSystem.Particle[] particles = new ParticleSystem.Particle[10];
        for (int i = 0; i < 10; i++)
        {
            particles[i].position = new Vector3(i % 5 - 2f, i < 5 ? 1f : -1f, 0f);
            particles[i].size = 0.5f;
            particles[i].lifetime = 100f;
            particles[i].startLifetime = 100f;
            particles[i].color = new Color32(255, 0, 0, 255);
        }
        system.SetParticles(particles, particles.Length);
        ParticleSystem.Particle[] back = new ParticleSystem.Particle[16];
        Debug.LogMessage("Particles read back: " + system.GetParticles(back));
    }
}
