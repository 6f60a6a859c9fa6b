using System;
using System.Collections.Generic;

namespace TamsoEngine
{
    // Puts a terrain asset into the scene and draws it. The component keeps a copy of every
    // setting and makes its native state on first use, handing it the copies.
    public sealed partial class Terrain : MonoBehaviour
    {
        [SerializeField] private TerrainData m_TerrainData;
        [SerializeField] private float m_TreeDistance = 5000.0f;
        [SerializeField] private float m_TreeBillboardDistance = 50.0f;
        [SerializeField] private float m_TreeCrossFadeLength = 5.0f;
        [SerializeField] private int m_TreeMaximumFullLODCount = 50;
        [SerializeField] private float m_DetailObjectDistance = 80.0f;
        [SerializeField] private float m_DetailObjectDensity = 1.0f;
        [SerializeField] private float m_HeightmapPixelError = 5.0f;
        [SerializeField] private float m_SplatMapDistance = 1000.0f;
        [SerializeField] private int m_HeightmapMaximumLOD = 0;
        [SerializeField] private bool m_CastShadows = true;
        [SerializeField] private int m_LightmapIndex = -1;
        [SerializeField] private int m_LightmapSize = 1024;
        [SerializeField] private bool m_DrawTreesAndFoliage = true;
        [SerializeField] private Material m_MaterialTemplate;
        private IntPtr m_TerrainInstance;
        // Once destroyed the component makes no new state: every member answers as without one.
        private bool m_Destroyed;

        public Terrain()
        {
        }

        // The native state, made on first use and given the settings assigned before.
        private IntPtr InstanceObject
        {
            get
            {
                if (m_TerrainInstance == IntPtr.Zero && !m_Destroyed)
                {
                    m_TerrainInstance = Construct();
                    Internal_SetTerrainData(m_TerrainInstance, m_TerrainData);
                    Internal_SetTreeDistance(m_TerrainInstance, m_TreeDistance);
                    Internal_SetTreeBillboardDistance(m_TerrainInstance, m_TreeBillboardDistance);
                    Internal_SetTreeCrossFadeLength(m_TerrainInstance, m_TreeCrossFadeLength);
                    Internal_SetTreeMaximumFullLODCount(m_TerrainInstance, m_TreeMaximumFullLODCount);
                    Internal_SetDetailObjectDistance(m_TerrainInstance, m_DetailObjectDistance);
                    Internal_SetDetailObjectDensity(m_TerrainInstance, m_DetailObjectDensity);
                    Internal_SetHeightmapPixelError(m_TerrainInstance, m_HeightmapPixelError);
                    Internal_SetBasemapDistance(m_TerrainInstance, m_SplatMapDistance);
                    Internal_SetHeightmapMaximumLOD(m_TerrainInstance, m_HeightmapMaximumLOD);
                    Internal_SetCastShadows(m_TerrainInstance, m_CastShadows);
                    Internal_SetLightmapIndex(m_TerrainInstance, m_LightmapIndex);
                    Internal_SetLightmapSize(m_TerrainInstance, m_LightmapSize);
                    Internal_SetDrawTreesAndFoliage(m_TerrainInstance, m_DrawTreesAndFoliage);
                    Internal_SetMaterialTemplate(m_TerrainInstance, m_MaterialTemplate);
                }
                return m_TerrainInstance;
            }
        }

        public TerrainData terrainData
        {
            get { m_TerrainData = Internal_GetTerrainData(InstanceObject); return m_TerrainData; }
            set { m_TerrainData = value; Internal_SetTerrainData(InstanceObject, value); }
        }

        public float treeDistance
        {
            get { m_TreeDistance = Internal_GetTreeDistance(InstanceObject); return m_TreeDistance; }
            set { m_TreeDistance = value; Internal_SetTreeDistance(InstanceObject, value); }
        }

        public float treeBillboardDistance
        {
            get { m_TreeBillboardDistance = Internal_GetTreeBillboardDistance(InstanceObject); return m_TreeBillboardDistance; }
            set { m_TreeBillboardDistance = value; Internal_SetTreeBillboardDistance(InstanceObject, value); }
        }

        public float treeCrossFadeLength
        {
            get { m_TreeCrossFadeLength = Internal_GetTreeCrossFadeLength(InstanceObject); return m_TreeCrossFadeLength; }
            set { m_TreeCrossFadeLength = value; Internal_SetTreeCrossFadeLength(InstanceObject, value); }
        }

        public int treeMaximumFullLODCount
        {
            get { m_TreeMaximumFullLODCount = Internal_GetTreeMaximumFullLODCount(InstanceObject); return m_TreeMaximumFullLODCount; }
            set { m_TreeMaximumFullLODCount = value; Internal_SetTreeMaximumFullLODCount(InstanceObject, value); }
        }

        public float detailObjectDistance
        {
            get { m_DetailObjectDistance = Internal_GetDetailObjectDistance(InstanceObject); return m_DetailObjectDistance; }
            set { m_DetailObjectDistance = value; Internal_SetDetailObjectDistance(InstanceObject, value); }
        }

        // 0 .. 1; other values are clamped.
        public float detailObjectDensity
        {
            get { m_DetailObjectDensity = Internal_GetDetailObjectDensity(InstanceObject); return m_DetailObjectDensity; }
            set { m_DetailObjectDensity = value; Internal_SetDetailObjectDensity(InstanceObject, value); }
        }

        // Pixels of screen-space error allowed for the heightmap's patches.
        public float heightmapPixelError
        {
            get { m_HeightmapPixelError = Internal_GetHeightmapPixelError(InstanceObject); return m_HeightmapPixelError; }
            set { m_HeightmapPixelError = value; Internal_SetHeightmapPixelError(InstanceObject, value); }
        }

        // Patches farther away show the base map.
        public float basemapDistance
        {
            get { m_SplatMapDistance = Internal_GetBasemapDistance(InstanceObject); return m_SplatMapDistance; }
            set { m_SplatMapDistance = value; Internal_SetBasemapDistance(InstanceObject, value); }
        }

        public float basemapDistanceAlias
        {
            get { return basemapDistance; }
            set { basemapDistance = value; }
        }

        public int heightmapMaximumLOD
        {
            get { m_HeightmapMaximumLOD = Internal_GetHeightmapMaximumLOD(InstanceObject); return m_HeightmapMaximumLOD; }
            set { m_HeightmapMaximumLOD = value; Internal_SetHeightmapMaximumLOD(InstanceObject, value); }
        }

        public bool castShadows
        {
            get { m_CastShadows = Internal_GetCastShadows(InstanceObject); return m_CastShadows; }
            set { m_CastShadows = value; Internal_SetCastShadows(InstanceObject, value); }
        }

        public int lightmapIndex
        {
            get { m_LightmapIndex = Internal_GetLightmapIndex(InstanceObject); return m_LightmapIndex; }
            set { m_LightmapIndex = value; Internal_SetLightmapIndex(InstanceObject, value); }
        }

        public int lightmapSize
        {
            get { m_LightmapSize = Internal_GetLightmapSize(InstanceObject); return m_LightmapSize; }
            set { m_LightmapSize = value; Internal_SetLightmapSize(InstanceObject, value); }
        }

        public bool drawTreesAndFoliage
        {
            get { m_DrawTreesAndFoliage = Internal_GetDrawTreesAndFoliage(InstanceObject); return m_DrawTreesAndFoliage; }
            set { m_DrawTreesAndFoliage = value; Internal_SetDrawTreesAndFoliage(InstanceObject, value); }
        }

        public Material materialTemplate
        {
            get { m_MaterialTemplate = Internal_GetMaterialTemplate(InstanceObject); return m_MaterialTemplate; }
            set { m_MaterialTemplate = value; Internal_SetMaterialTemplate(InstanceObject, value); }
        }

        // Bits: 1 the heightmap, 2 the trees, 4 the details.
        public int editorRenderFlags
        {
            get { return GetEditorRenderFlags(InstanceObject); }
            set { SetEditorRenderFlags(InstanceObject, value); }
        }

        // The ground height under the point above the terrain's own y position.
        public float SampleHeight(Vector3 worldPosition)
        {
            return Internal_SampleHeight(InstanceObject, worldPosition);
        }

        public void ApplyDelayedHeightmapModification()
        {
            Internal_ApplyDelayedHeightmapModification(InstanceObject);
        }

        public void AddTreeInstance(TreeInstance instance)
        {
            Internal_AddTreeInstance(InstanceObject, instance);
        }

        // The terrains across the first column (left), last row (top), last column (right) and
        // first row (bottom); null for none.
        public void SetNeighbors(Terrain left, Terrain top, Terrain right, Terrain bottom)
        {
            Internal_SetNeighbors(InstanceObject,
                left != null ? left.InstanceObject : IntPtr.Zero,
                top != null ? top.InstanceObject : IntPtr.Zero,
                right != null ? right.InstanceObject : IntPtr.Zero,
                bottom != null ? bottom.InstanceObject : IntPtr.Zero);
        }

        public Vector3 GetPosition()
        {
            return Internal_GetPosition(InstanceObject);
        }

        // Drops every camera's renderers; they are made again at the next render.
        public void Flush()
        {
            Internal_Flush(InstanceObject);
        }

        internal void RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            Internal_RemoveTrees(InstanceObject, position, radius, prototypeIndex);
        }

        private void OnTerrainChanged(TerrainChangedFlags flags)
        {
            Internal_OnTerrainChanged(InstanceObject, flags);
        }

        private void SetLightmapIndex(int index)
        {
            lightmapIndex = index;
        }

        private void ShiftLightmapIndex(int offset)
        {
            lightmapIndex = lightmapIndex + offset;
        }

        private void OnEnable()
        {
            Internal_OnEnable(InstanceObject);
        }

        private void OnDisable()
        {
            Internal_OnDisable(InstanceObject);
        }

        private void OnDestroy()
        {
            OnDisable();
            Cleanup(m_TerrainInstance);
            m_TerrainInstance = IntPtr.Zero;
            m_Destroyed = true;
        }

        // A new game object with a terrain and a terrain collider of the asset, registered at once.
        public static GameObject NewTerrainGameObject(TerrainData data)
        {
            GameObject gameObject = new GameObject("Terrain", typeof(Terrain), typeof(TerrainCollider));
            gameObject.isStatic = true;
            Terrain terrain = gameObject.GetComponent(typeof(Terrain)) as Terrain;
            TerrainCollider collider = gameObject.GetComponent(typeof(TerrainCollider)) as TerrainCollider;
            collider.terrainData = data;
            terrain.terrainData = data;
            terrain.OnEnable();
            return gameObject;
        }

        // Disables the terrains without an asset and re-registers those their asset does not know.
        public static void RebindTerrainUsers()
        {
            List<Terrain> terrains = new List<Terrain>(activeTerrains);
            foreach (Terrain terrain in terrains)
            {
                if (terrain.terrainData == null)
                {
                    terrain.OnDisable();
                }
                else if (!terrain.terrainData.HasUser(terrain.gameObject))
                {
                    terrain.OnDisable();
                    terrain.OnEnable();
                }
            }
        }
    }
}
