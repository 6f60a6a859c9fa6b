/*
 * Drives a property sheet through its setters and reads the results back in three ways: from the
 * sheet itself, through the Resolve functions, and through the reader the device uses. The fixture
 * supplies an empty sheet and the global sheet, which the Resolve functions consult when the first
 * has no answer. Properties are addressed by number, so names go through PropertyIndex, which
 * registers new ones on the way. Setting a texture also maintains vectors named after it with _ST
 * and _TexelSize, and many checks read those rather than the texture environment. The last test
 * clears the name tables, so numbers taken before that point must not be reused after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "PropertyIndex.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureTestFixture.h"

namespace
{
using namespace ShaderScript;

// Turns the vector into a container with equality and printing, so that one EXPECT_EQ covers all
// four components and a failure shows them.
std::vector<float> Values(const Vector4f& vector)
{
    return {vector.x, vector.y, vector.z, vector.w};
}

// A null pointer, which FindVector gives for a missing property, becomes an empty list. It differs
// from every four-value expectation, so the check fails without dereferencing null.
std::vector<float> Values(const Vector4f* vector)
{
    return vector != nullptr ? Values(*vector) : std::vector<float>{};
}

// A sheet on a recorded device, with the shader layer started (each test runs in a process of its
// own, so the global sheet starts empty).
class PropertySheets : public TextureObjectTest
{
protected:
    // The global sheet is fetched after InitShaderScript, because the pointer is kept for the
    // whole test and has to be the sheet that the Resolve functions search.
    PropertySheets()
    {
        InitShaderScript();
        global = GetGlobalProperties();
    }

    PropertySheet sheet;
    PropertySheet* global = nullptr;
};

TEST_F(PropertySheets, TextureOfAnotherDimensionIsBoundWithAnError)
{
    // Declaring the property with a cube dimension is what gives the later assignment something to
    // clash with; the undeclared _Any below has no such restriction.
    sheet.AddTexEnv(PropertyIndex("_Cube"), TexEnv("", "", kTexDimCUBE, 0));
    Texture2D* const texture = MakeTexture(4, 4);
    const LogCapture log;
    sheet.SetTexture(PropertyIndex("_Cube"), texture);
    EXPECT_TRUE(log.Contains("Error assigning 2D texture to cubemap texture property '_Cube': Dimensions must match"))
        << log.Text();
    // The mismatch is reported but not refused: the texture's ID is stored and the bound dimension
    // changes from cube to the texture's own 2D.
    EXPECT_EQ(sheet.GetTexEnv(PropertyIndex("_Cube"))->GetAssignedTextureID(), texture->GetTextureID());
    EXPECT_EQ(sheet.GetTexEnv(PropertyIndex("_Cube"))->GetBoundDimension(), kTexDim2D);

    // A property of any dimension takes every texture quietly.
    const LogCapture quiet;
    sheet.SetTexture(PropertyIndex("_Any"), texture);
    EXPECT_TRUE(quiet.Text().empty()) << quiet.Text();
}

TEST_F(PropertySheets, CompanionVectorsFollowTheTextureAndItsPlacement)
{
    Texture2D* const texture = MakeTexture(8, 4);
    sheet.SetTextureWithPlacement(PropertyIndex("_MainTex"), texture, 2, 3, 0.5f, 0.25f);
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_MainTex_ST"))), (std::vector<float>{2, 3, 0.5f, 0.25f}));
    // Texel size holds the reciprocals of width and height and then the sizes themselves: for 8 by
    // 4 that is 1/8, 1/4, 8, 4.
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_MainTex_TexelSize"))), (std::vector<float>{0.125f, 0.25f, 8, 4}));
    EXPECT_FALSE(sheet.GetTexEnv(PropertyIndex("_MainTex"))->IsIdentity());

    sheet.SetTexture(PropertyIndex("_MainTex"), nullptr);
    // Unbinding resets only what depends on the texture. Scale and offset belong to the property
    // and survive, while the texel size falls back to ones and the ID to the empty one.
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_MainTex_ST"))), (std::vector<float>{2, 3, 0.5f, 0.25f}));
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_MainTex_TexelSize"))), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(sheet.GetTexEnv(PropertyIndex("_MainTex"))->GetAssignedTextureID(), TextureID());

    // A render target bound by ID brings its own UV scale into the scale-and-offset vector.
    sheet.SetTextureID(PropertyIndex("_MainTex"), TextureID(77), 0.5f, 1, 0.01f, 0.02f, 100, 50);
    // The stored scale (2, 3) is multiplied by the UV scale (0.5, 1), giving (1, 3); the offset
    // stays (0.5, 0.25). The remaining four arguments become the texel size unchanged.
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_MainTex_ST"))), (std::vector<float>{1, 3, 0.5f, 0.25f}));
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_MainTex_TexelSize"))),
              (std::vector<float>{0.01f, 0.02f, 100, 50}));
}

TEST_F(PropertySheets, PlacementNearTheIdentitySnapsToIt)
{
    // These inputs are about half a millionth away from 1 and 0. The exact comparisons below hold
    // only because the setters replace such values with the identity itself, which also lets
    // IsIdentity answer true.
    sheet.SetTextureScale(PropertyIndex("_T"), 1.0000005f, 1);
    sheet.SetTextureOffset(PropertyIndex("_T"), 0.0000005f, -0.0000005f);
    // The reference is held across the later component change and read again afterwards, so
    // changing a placement must update the existing environment and not replace it.
    const TexEnv& texEnv = *sheet.GetTexEnv(PropertyIndex("_T"));
    EXPECT_EQ(texEnv.GetScaleX(), 1.0f);
    EXPECT_EQ(texEnv.GetScaleY(), 1.0f);
    EXPECT_EQ(texEnv.GetOffsetX(), 0.0f);
    EXPECT_TRUE(texEnv.IsIdentity());
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_T_ST"))), (std::vector<float>{1, 1, 0, 0}));

    // Components count as scale x, scale y, offset x, offset y, so 3 is the y offset. It shows up
    // in row 1, column 3 of the matrix and as the last value of the _ST vector.
    sheet.SetTextureScaleOffsetComponent(PropertyIndex("_T"), 3, 0.75f);
    EXPECT_FALSE(texEnv.IsIdentity());
    EXPECT_EQ(texEnv.GetMatrix().Get(1, 3), 0.75f);
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_T_ST"))), (std::vector<float>{1, 1, 0, 0.75f}));
}

TEST_F(PropertySheets, ArraysStayInPlaceWhileTheyFit)
{
    std::vector<float> values(20);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    const int name = PropertyIndex("_Array");
    int count = 0;
    sheet.SetArray(name, 16, values.data());
    EXPECT_EQ(sheet.GetArrays().at(name).offset, 0);
    // Four floats fit in the block of sixteen, so they overwrite its start and the offset stays 0.
    // The source begins at value 10, which makes element 3 equal to 13.
    sheet.SetArray(name, 4, values.data() + 10);
    EXPECT_EQ(sheet.GetArrays().at(name).offset, 0);
    EXPECT_EQ(sheet.GetArray(name, count)[3], 13.0f);
    EXPECT_EQ(count, 4);
    // Twenty floats do not fit in the old block, so a new one is appended at offset 16. The old
    // block is not reclaimed, hence a storage size of 16 + 20 = 36.
    sheet.SetArray(name, 20, values.data());
    EXPECT_EQ(sheet.GetArrays().at(name).offset, 16);
    EXPECT_EQ(sheet.GetArray(name, count)[19], 19.0f);
    EXPECT_EQ(count, 20);
    EXPECT_EQ(sheet.GetFloatStorage().size(), 36u);

    // Values taken from the sheet's own storage survive its growth.
    int ownCount = 0;
    const float* own = sheet.GetArray(name, ownCount);
    // The source pointer points into the same storage that must grow to hold _Copy. Growth can
    // move that storage, so SetArray has to keep the source values readable until they are copied.
    sheet.SetArray(PropertyIndex("_Copy"), ownCount, own);
    EXPECT_EQ(sheet.GetArray(PropertyIndex("_Copy"), count)[19], 19.0f);
}

TEST_F(PropertySheets, LookupsGoSheetGlobalDefault)
{
    // _Own is in both sheets with different values, so the result 2 proves that the sheet is asked
    // before the global one.
    sheet.SetFloat(PropertyIndex("_Own"), 2);
    global->SetFloat(PropertyIndex("_Own"), 3);
    global->SetFloat(PropertyIndex("_Global"), 4);
    global->SetVector(PropertyIndex("_GlobalVector"), Vector4f(1, 2, 3, 4));
    struct Case
    {
        int name;
        float value;
        PropertySource source;
    };
    // A registered name without a value ends at the default 0, while -1 is no name at all. Both
    // yield 0, and only the reported source tells them apart.
    const Case cases[] = {
        {PropertyIndex("_Own"), 2, kPropertyFromSheet},
        {PropertyIndex("_Global"), 4, kPropertyFromGlobalSheet},
        {PropertyIndex("_Missing"), 0, kPropertyDefault},
        {-1, 0, kPropertyNoName},
    };
    for (const Case& test : cases)
    {
        PropertySource source = kPropertyNoName;
        EXPECT_EQ(ResolveFloatProperty(&sheet, test.name, &source), test.value) << test.name;
        EXPECT_EQ(source, test.source) << test.name;
    }

    PropertySource source = kPropertyNoName;
    EXPECT_EQ(Values(ResolveVectorProperty(&sheet, PropertyIndex("_GlobalVector"), &source)),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(source, kPropertyFromGlobalSheet);
    // A null sheet is accepted: the search simply goes on to the global sheet and then to the
    // default, a zero vector.
    EXPECT_EQ(Values(ResolveVectorProperty(nullptr, PropertyIndex("_Missing"), &source)),
              (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(source, kPropertyDefault);

    // Built-in names answer from the device.
    int fogColor = -1;
    // The index found here is used to write into the device's values, so the test stops if the
    // lookup fails.
    ASSERT_TRUE(FindBuiltinVectorParam("tamso_FogColor", fogColor));
    device->GetBuiltinParamValues().SetVectorParam(fogColor, Vector4f(0.5f, 0.25f, 0, 1));
    // The sheet gets a conflicting value under the same name. The nines must not come back,
    // because a built-in name is answered by the device before any sheet is searched.
    sheet.SetVector(PropertyIndex("tamso_FogColor"), Vector4f(9, 9, 9, 9));
    EXPECT_EQ(Values(ResolveVectorProperty(&sheet, PropertyIndex("tamso_FogColor"), &source)),
              (std::vector<float>{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(source, kPropertyFromBuiltin);
    // Reading a vector parameter as a float yields its first component, here 0.5.
    EXPECT_EQ(ResolveFloatProperty(&sheet, PropertyIndex("tamso_FogColor"), &source), 0.5f);
}

TEST_F(PropertySheets, ArrayLookupsNeedEnoughFloats)
{
    const std::vector<float> sixteen(16, 2.0f);
    const std::vector<float> four(4, 3.0f);
    sheet.SetArray(PropertyIndex("_Matrix"), 16, sixteen.data());
    sheet.SetArray(PropertyIndex("_Short"), 4, four.data());
    struct Case
    {
        const char* name;
        int requested;
        float first;
        int count;
        PropertySource source;
    };
    // A request for 8 of 16 floats is cut to 8. Four floats cannot serve a request for 16, so the
    // default matrix takes their place, yet a request for 64 returns the four that exist with
    // count 4. Callers must therefore use the returned count and not the requested one.
    const Case cases[] = {
        {"_Matrix", 16, 2, 16, kPropertyFromSheet},
        {"_Matrix", 8, 2, 8, kPropertyFromSheet},
        {"_Short", 16, 1, 16, kPropertyDefault},
        {"_Short", 64, 3, 4, kPropertyFromSheet},
        {"_Missing", 16, 1, 16, kPropertyDefault},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.name << " " << test.requested);
        PropertySource source = kPropertyNoName;
        int count = 0;
        const float* values = ResolveArrayProperty(&sheet, PropertyIndex(test.name), test.requested, count, &source);
        EXPECT_EQ(values[0], test.first);
        EXPECT_EQ(count, test.count);
        EXPECT_EQ(source, test.source);
        // The default is a 4 by 4 identity matrix. Its first value 1 differs from the 2 and 3
        // stored in the sheet, so the earlier check on the first float already tells the sources
        // apart.
        if (test.source == kPropertyDefault)
        {
            EXPECT_EQ(std::vector<float>(values, values + 16),
                      (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
        }
    }
}

TEST_F(PropertySheets, TextureLookupsFallBackThroughTheDefaultName)
{
    Texture2D* const white = MakeTexture(2, 2);
    Texture2D* const own = MakeTexture(4, 4);
    global->SetTexture(PropertyIndex("_SharedDefault"), white);
    // The declared property has no texture of its own but names _SharedDefault as its fallback.
    // The lookup follows that name to the global sheet and finds the white texture there.
    sheet.AddTexEnv(PropertyIndex("_Declared"), TexEnv("", "_SharedDefault", kTexDim2D, 0));

    ResolvedTexture found = ResolveTextureProperty(&sheet, PropertyIndex("_Declared"), kTexDim2D);
    ASSERT_NE(found.texEnv, nullptr);
    EXPECT_EQ(found.source, kPropertyFromGlobalSheet);
    EXPECT_EQ(found.texEnv->GetAssignedTextureID(), white->GetTextureID());

    // Once the property has its own texture, the fallback name is no longer followed, and asking
    // for any dimension accepts the 2D texture as well.
    sheet.SetTexture(PropertyIndex("_Declared"), own);
    found = ResolveTextureProperty(&sheet, PropertyIndex("_Declared"), kTexDim2D);
    EXPECT_EQ(found.source, kPropertyFromSheet);
    EXPECT_EQ(found.texEnv->GetAssignedTextureID(), own->GetTextureID());
    EXPECT_EQ(ResolveTextureProperty(&sheet, PropertyIndex("_Declared"), kTexDimAny).source, kPropertyFromSheet);

    // A lookup for another dimension skips the sheet's 2D texture; nothing is found.
    found = ResolveTextureProperty(&sheet, PropertyIndex("_Declared"), kTexDimCUBE);
    EXPECT_EQ(found.source, kPropertyDefault);
    // Comparing addresses shows that the shared default environment for the requested dimension is
    // returned. A failed lookup thus still gives a usable environment, and only the source reveals
    // the miss.
    EXPECT_EQ(found.texEnv, &GetDefaultTexEnv(kTexDimCUBE));

    found = ResolveTextureProperty(&sheet, PropertyIndex("_NoSuchTexture"), kTexDim2D);
    EXPECT_EQ(found.source, kPropertyDefault);
    EXPECT_EQ(found.texEnv, &GetDefaultTexEnv(kTexDim2D));
    EXPECT_EQ(found.texEnv->GetBoundDimension(), kTexDim2D);
    EXPECT_EQ(found.texEnv->GetAssignedTextureID(), TextureID());
    EXPECT_TRUE(found.texEnv->IsIdentity());

    // Both start at 0 so that the expected -1 must have been written by the call. Unlike the
    // texture lookup, this one reports a miss and does not describe the default environment.
    int texGen = 0;
    int dimension = 0;
    ResolveTextureTexGen(&sheet, PropertyIndex("_NoSuchTexture"), texGen, dimension);
    EXPECT_EQ(texGen, -1);
    EXPECT_EQ(dimension, -1);
}

TEST_F(PropertySheets, TheDeviceReadsTextureRecordsThroughTheSheet)
{
    // The translation sits at index 12, so the matrix is stored column by column and its first row
    // is made of elements 0, 4, 8 and 12.
    const std::vector<float> matrix = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    sheet.SetArray(PropertyIndex("_TexMatrix"), 16, matrix.data());
    sheet.AddTexEnv(PropertyIndex("_Tex"), TexEnv("_TexMatrix", "", kTexDim2D, 3));
    // The UV scale 0.5 applies to x only. In the record, element 0 becomes 2 * 0.5 = 1 and element
    // 12 becomes 0.5 * 0.5 = 0.25, while element 5 in the second row stays 2.
    sheet.SetTextureID(PropertyIndex("_Tex"), TextureID(5), 0.5f, 1, 1, 1, 1, 1);

    const PropertySheetReader reader(&sheet);
    TextureRecord record;
    reader.PrepareTextureRecord(PropertyIndex("_Tex"), kTexDim2D, record);
    EXPECT_EQ(record.textureID, 5);
    EXPECT_EQ(record.propertyIndex, PropertyIndex("_Tex"));
    EXPECT_EQ(record.Dimension(), kTexDim2D);
    EXPECT_EQ(record.TexGen(), 3);
    EXPECT_FALSE(record.IdentityMatrix());
    // The matrix property with the UV scale folded into its first row.
    EXPECT_EQ(record.matrix[0], 1.0f);
    EXPECT_EQ(record.matrix[5], 2.0f);
    EXPECT_EQ(record.matrix[12], 0.25f);

    // Nothing bound: the default environment, the identity.
    reader.PrepareTextureRecord(PropertyIndex("_Unbound"), kTexDimAny, record);
    // The request named no particular dimension, and the default for that case is 2D. The same
    // record is reused, so the identity flag has to be rewritten and not left over from _Tex.
    EXPECT_EQ(record.Dimension(), kTexDim2D);
    EXPECT_TRUE(record.IdentityMatrix());

    float values[16] = {};
    EXPECT_EQ(reader.FindFloatArray(PropertyIndex("_TexMatrix"), values, 16), 16);
    // The sheet still holds 0.5 here: the UV scale was folded into the record's matrix, not into
    // the property.
    EXPECT_EQ(values[12], 0.5f);
    // Missing values are signalled by type: a null pointer for a float, 0 for a buffer.
    EXPECT_EQ(reader.FindFloat(PropertyIndex("_NoFloat")), nullptr);
    EXPECT_EQ(reader.FindBuffer(PropertyIndex("_NoBuffer")), 0);
}

TEST_F(PropertySheets, CopiesAreIndependent)
{
    Texture2D* const texture = MakeTexture(4, 4);
    sheet.SetFloat(PropertyIndex("_F"), 1);
    sheet.AddColorPropertyName(PropertyIndex("_Color"));
    sheet.SetVector(PropertyIndex("_Color"), Vector4f(1, 0, 0, 1));
    sheet.SetBuffer(PropertyIndex("_Buffer"), 9);
    sheet.SetTextureWithPlacement(PropertyIndex("_MainTex"), texture, 2, 2, 0, 0);

    // The copy is allocated on the heap because it is reference counted and is given up through
    // Release at the end, unlike the sheets held by value.
    PropertySheet* const copy = TAMSO_NEW(PropertySheet, kMemShader)(sheet);
    EXPECT_TRUE(copy->IsColorProperty(PropertyIndex("_Color")));
    EXPECT_EQ(copy->GetBuffer(PropertyIndex("_Buffer")), 9);
    EXPECT_EQ(Values(copy->FindVector(PropertyIndex("_MainTex_ST"))), (std::vector<float>{2, 2, 0, 0}));
    EXPECT_EQ(copy->GetTexEnv(PropertyIndex("_MainTex"))->GetAssignedTextureID(), texture->GetTextureID());
    // Both sheets refer to the same texture ID through separate environments. A shared environment
    // would let the scale set on the copy below leak into the original.
    EXPECT_NE(copy->GetTexEnv(PropertyIndex("_MainTex")), sheet.GetTexEnv(PropertyIndex("_MainTex")));

    copy->SetTextureScale(PropertyIndex("_MainTex"), 4, 4);
    copy->SetFloat(PropertyIndex("_F"), 5);
    EXPECT_EQ(Values(copy->FindVector(PropertyIndex("_MainTex_ST"))), (std::vector<float>{4, 4, 0, 0}));
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_MainTex_ST"))), (std::vector<float>{2, 2, 0, 0}));
    EXPECT_EQ(*sheet.FindFloat(PropertyIndex("_F")), 1.0f);
    EXPECT_TRUE(sheet.HasProperty(PropertyIndex("_Buffer")));
    EXPECT_FALSE(sheet.HasProperty(PropertyIndex("_Nothing")));

    // A new sheet starts with one reference, so this pair goes from 1 to 2 and back. The final
    // Release drops the last one, after which the copy must not be touched.
    copy->AddRef();
    copy->Release();
    EXPECT_EQ(copy->GetRefCount(), 1);
    copy->Release();
}

TEST_F(PropertySheets, LerpInterpolatesFloatsAndVectorsOfTheStart)
{
    PropertySheet start;
    PropertySheet end;
    start.SetFloat(PropertyIndex("_A"), 2);
    end.SetFloat(PropertyIndex("_A"), 4);
    start.SetFloat(PropertyIndex("_OnlyStart"), 2);
    start.SetVector(PropertyIndex("_V"), Vector4f(0, 0, 4, 8));
    end.SetVector(PropertyIndex("_V"), Vector4f(4, 8, 0, 0));
    end.SetFloat(PropertyIndex("_OnlyEnd"), 1);
    // With t = 0.25, _A is 2 + (4 - 2) * 0.25 = 2.5. A property missing from the end counts as 0
    // there, so _OnlyStart is 2 * 0.75 = 1.5. One missing from the start is not created at all.
    sheet.LerpProperties(start, end, 0.25f);
    EXPECT_EQ(*sheet.FindFloat(PropertyIndex("_A")), 2.5f);
    EXPECT_EQ(*sheet.FindFloat(PropertyIndex("_OnlyStart")), 1.5f);
    EXPECT_EQ(sheet.FindFloat(PropertyIndex("_OnlyEnd")), nullptr);
    EXPECT_EQ(Values(sheet.FindVector(PropertyIndex("_V"))), (std::vector<float>{1, 2, 3, 6}));
}

TEST_F(PropertySheets, StartUpOnceAndNameTablesCleared)
{
    // The fixture has already started the layer. A second call must keep the existing global
    // sheet, since other code may hold a pointer to it as this fixture does.
    InitShaderScript();
    EXPECT_EQ(GetGlobalProperties(), global);
    EXPECT_EQ(GetGlobalMaximumShaderLOD(), 2147483647);
    EXPECT_EQ(ResolveFloatProperty(nullptr, PropertyIndex("_StartUpProbe")), 0.0f);

    // At least one tag is registered before the clearing, so the ID 0 handed out afterwards shows
    // that numbering really began again. Tag IDs obtained earlier are therefore meaningless from
    // then on.
    GetShaderTagID("SomeTagBeforeClearing");
    ClearShaderScriptNameTables();
    EXPECT_EQ(GetShaderTagID("FirstTagAfterClearing"), 0);
    InitBuiltinParamNameTables();
}
}
