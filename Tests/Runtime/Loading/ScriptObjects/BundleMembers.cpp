/*
 * Builds the serialized bytes of a bundle member for the bundle tests. Objects are produced,
 * registered with a writer under consecutive local IDs, linked to each other, written to memory
 * and destroyed again, so the caller receives plain bytes and no live objects.
 */
#include "BundleMembers.h"

#include <gtest/gtest.h>

#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"

// The caller owns the asset and must destroy it.
TextAsset& NewBundleText(const char* name)
{
    TextAsset& text = *static_cast<TextAsset*>(Object::Produce(ClassID(TextAsset), 0, kMemBaseObject, kCreateObjectDefault));
    // Reset gives the fields their defaults, so it has to run before the name and text are set.
    text.Reset();
    text.SetName(name);
    text.SetScript(TextAsset::ScriptString("text", 4), true);
    return text;
}

std::vector<uint8_t> BundleMemberBytes(bool withBundle, uint32_t runtimeCompatibility, bool preloadDataFirst)
{
    SerializedFileWriter writer;
    // Counts up in the order of registration: with all objects, preload data gets 1, the bundle 2
    // and the texts 3 and 4.
    int localID = 1;
    Object* preload = nullptr;
    if (preloadDataFirst)
    {
        preload = Object::Produce(ClassID(PreloadData), 0, kMemBaseObject, kCreateObjectDefault);
        writer.AddObject(*preload, localID++);
    }
    AssetBundle* bundle = nullptr;
    if (withBundle)
    {
        bundle = static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
        writer.AddObject(*bundle, localID++);
    }
    TextAsset& first = NewBundleText("First");
    TextAsset& second = NewBundleText("Second");
    writer.AddObject(first, localID++);
    writer.AddObject(second, localID++);
    if (bundle != nullptr)
    {
        bundle->m_PreloadTable = {PPtr<Object>(&first), PPtr<Object>(&second)};
        AssetInfo info;
        info.preloadIndex = 0;
        info.preloadSize = 1;
        info.asset = PPtr<Object>(&first);
        bundle->m_Container.emplace("texts/first", info);
        // The size stays 1, so this entry covers just the second slot.
        info.preloadIndex = 1;
        info.asset = PPtr<Object>(&second);
        bundle->m_Container.emplace("texts/second", info);
        // Keys are sorted, so the first entry is "texts/first".
        bundle->m_MainAsset = bundle->m_Container.begin()->second;
        bundle->m_RuntimeCompatibility = runtimeCompatibility;
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    EXPECT_TRUE(writer.WriteToMemory(bytes));
    // The writer refers to these objects until the bytes are written.
    DestroyAndDeleteObject(&first);
    DestroyAndDeleteObject(&second);
    if (bundle != nullptr)
        DestroyAndDeleteObject(bundle);
    if (preload != nullptr)
        DestroyAndDeleteObject(preload);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
