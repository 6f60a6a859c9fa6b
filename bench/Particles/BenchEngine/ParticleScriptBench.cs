namespace TamsoEngine
{
    // Managed loops over the particle system's bulk particle calls; each returns a sum so that
    // no call can be left out.
    public static class ParticleScriptBench
    {
        public static int GetLoop(ParticleSystem system, ParticleSystem.Particle[] particles, int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
                sum += system.GetParticles(particles);
            return sum;
        }

        public static int SetLoop(ParticleSystem system, ParticleSystem.Particle[] particles, int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
            {
                system.SetParticles(particles, particles.Length);
                sum += system.particleCount;
            }
            return sum;
        }
    }
}
