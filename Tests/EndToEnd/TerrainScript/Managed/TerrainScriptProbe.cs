using TamsoEngine;

// Makes two terrains of 32 x 8 x 32 units from code: the first in a game object of its own, the
// second through Terrain.NewTerrainGameObject, placed to its right and linked as its right
// neighbour. A ramp rises along x across both, from 0 at the first one's left edge to 8 at the
// second one's right edge, painted from the low splat to the high one; three trees of the tree
// prefab stand on the first, one near the camera (drawn as a mesh) and two far (billboards).
// Prints the ground height at three points and the trees, and once the ball has fallen onto the
// second terrain (whose collider it lands on), how far above the ground it rests.
public class TerrainScriptProbe : MonoBehaviour
{
    public Texture2D low;
    public Texture2D high;
    public GameObject tree;
    public GameObject ball;

    const int kResolution = 33;
    const int kAlphamapResolution = 16;
    const float kSide = 32.0f;
    const float kHeight = 8.0f;

    const int kBallFrame = 80;

    Terrain m_Left;
    Terrain m_Right;

    void Awake()
    {
        TerrainData leftData = NewRamp(0.0f);
        GameObject leftObject = new GameObject("Left Terrain");
        m_Left = leftObject.AddComponent(typeof(Terrain)) as Terrain;
        m_Left.terrainData = leftData;
        // Enabled again with its asset, so that the asset lists it among its users.
        m_Left.enabled = false;
        m_Left.enabled = true;

        GameObject rightObject = Terrain.NewTerrainGameObject(NewRamp(0.5f));
        rightObject.name = "Right Terrain";
        rightObject.transform.position = new Vector3(kSide, 0.0f, 0.0f);
        m_Right = rightObject.GetComponent(typeof(Terrain)) as Terrain;
        m_Left.SetNeighbors(null, null, m_Right, null);
        m_Right.SetNeighbors(m_Left, null, null, null);

        foreach (Terrain terrain in new Terrain[] { m_Left, m_Right })
        {
            terrain.treeDistance = 200.0f;
            terrain.treeBillboardDistance = 20.0f;
            terrain.treeCrossFadeLength = 0.0f;
        }
        Vector3[] places = { new Vector3(0.6f, 0.0f, 0.2f), new Vector3(0.5f, 0.0f, 0.9f), new Vector3(0.8f, 0.0f, 0.9f) };
        foreach (Vector3 place in places)
        {
            TreeInstance instance = new TreeInstance();
            instance.position = place;
            instance.widthScale = 3.0f;
            instance.heightScale = 3.0f;
            instance.color = Color.White;
            instance.lightmapColor = Color.White;
            m_Left.AddTreeInstance(instance);
        }
    }

    void Update()
    {
        if (Time.frameCount != kBallFrame)
            return;
        Vector3 at = ball.transform.position;
        print("Ball rests " + (at.y - m_Right.SampleHeight(at)).ToString("F1") + " above the ground");
    }

    void Start()
    {
        print("Height at 8: " + m_Left.SampleHeight(new Vector3(8.0f, 0.0f, 16.0f)).ToString("F2"));
        print("Height at 32: " + m_Left.SampleHeight(new Vector3(32.0f, 0.0f, 16.0f)).ToString("F2"));
        print("Height at 56: " + m_Right.SampleHeight(new Vector3(56.0f, 0.0f, 16.0f)).ToString("F2"));
        print("Trees on the left terrain: " + m_Left.terrainData.treeInstances.Length);
        print("Right neighbour: " + m_Right.gameObject.name);
    }

    // A terrain asset whose normalized height rises by 0.5 along x from start, painted from the
    // low splat to the high one by the same fraction of the whole ramp.
    TerrainData NewRamp(float start)
    {
        TerrainData data = new TerrainData();
        data.heightmapResolution = kResolution;
        data.size = new Vector3(kSide, kHeight, kSide);
        float[,] heights = new float[kResolution, kResolution];
        for (int y = 0; y < kResolution; ++y)
            for (int x = 0; x < kResolution; ++x)
                heights[y, x] = start + 0.5f * x / (kResolution - 1);
        data.SetHeights(0, 0, heights);

        SplatPrototype lowSplat = new SplatPrototype();
        lowSplat.texture = low;
        lowSplat.tileSize = new Vector2(8.0f, 8.0f);
        SplatPrototype highSplat = new SplatPrototype();
        highSplat.texture = high;
        highSplat.tileSize = new Vector2(8.0f, 8.0f);
        data.splatPrototypes = new SplatPrototype[] { lowSplat, highSplat };
        data.alphamapResolution = kAlphamapResolution;
        float[,,] weights = new float[kAlphamapResolution, kAlphamapResolution, 2];
        for (int y = 0; y < kAlphamapResolution; ++y)
            for (int x = 0; x < kAlphamapResolution; ++x)
            {
                float up = start + 0.5f * (x + 0.5f) / kAlphamapResolution;
                weights[y, x, 0] = 1.0f - up;
                weights[y, x, 1] = up;
            }
        data.SetAlphamaps(0, 0, weights);

        TreePrototype prototype = new TreePrototype();
        prototype.prefab = tree;
        data.treePrototypes = new TreePrototype[] { prototype };
        return data;
    }
}
