using TamsoEngine;

namespace TamsoTests
{
    public static class MaterialCases
    {
        public static void Defaults(CaseTable t)
        {
            PhysicMaterial material = new PhysicMaterial();
            t.Text("name", material.name, "");
            t.Exact("dynamicFriction", material.dynamicFriction, 0.4f);
            t.Exact("staticFriction", material.staticFriction, 0.4f);
            t.Exact("bounciness", material.bounciness, 0f);
            t.Equal("frictionCombine", material.frictionCombine, PhysicMaterialCombine.Average);
            t.Equal("bounceCombine", material.bounceCombine, PhysicMaterialCombine.Average);
        }

        // Out-of-range values are logged and replaced; combine modes map to the kit's numbering.
        public static void Values(CaseTable t)
        {
            PhysicMaterial material = new PhysicMaterial("Rubber");
            PhysicsProbe.ClearLog();
            material.bounciness = 1.5f;
            t.True("bounciness 1.5 is logged", PhysicsProbe.LogText().Contains("Physics material Rubber cannot have bounciness = 1.5"));
            t.Exact("and reads 1", material.bounciness, 1f);
            material.bounciness = -0.2f;
            t.Exact("-0.2 reads 0", material.bounciness, 0f);
            PhysicsProbe.ClearLog();

            material.frictionCombine = PhysicMaterialCombine.Minimum;
            t.Equal("Minimum reads Minimum", material.frictionCombine, PhysicMaterialCombine.Minimum);
            t.Equal("and is stored as the kit's 1", PhysicsProbe.StoredFrictionCombine(material), 1);
            material.frictionCombine = (PhysicMaterialCombine)7;
            t.Equal("7 reads Average", material.frictionCombine, PhysicMaterialCombine.Average);
            material.bounceCombine = PhysicMaterialCombine.Multiply;
            t.Equal("bounceCombine", material.bounceCombine, PhysicMaterialCombine.Multiply);

            material.frictionDirection2 = new Vector3(0f, 0f, 0.05f);
            t.Exact("a short direction reads back", material.frictionDirection2, new Vector3(0f, 0f, 0.05f));
            material.frictionDirection = new Vector3(0f, 0f, 2f);
            t.Exact("frictionDirection is frictionDirection2", material.frictionDirection2, new Vector3(0f, 0f, 2f));
            material.bouncyness = 0.5f;
            t.Exact("bouncyness is bounciness", material.bounciness, 0.5f);
            t.Exact("and reads it", material.bouncyness, 0.5f);
        }
    }
}
