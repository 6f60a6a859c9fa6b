#include "MeshTestSupport.h"

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Support/ObjectModelStartup.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
template<void (*Record)(TestMeshUser&, const char*)>
void Forward(Object* receiver, int messageID, MessageData&)
{
    Record(*static_cast<TestMeshUser*>(receiver), GetMessageHandler().GetMessageName(messageID));
}

void RecordMessage(TestMeshUser& user, const char* name)
{
    user.messages.push_back(name);
    if (user.unlinkOnDelete && std::string(name) == "OnDidModifyMeshDelete")
        user.node.RemoveFromList();
}

void SupplyMeshTestClasses()
{
    RegisterSceneClasses();
    RegisterMeshClass();
    RegisterClassImplementation<TestMeshUser>(&TestMeshUser::InitializeClass);
}

// The object model with the scene and mesh classes and the message handler.
class MeshTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyMeshTestClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshTestEnvironment);
}

void TestMeshUser::InitializeClass()
{
    for (const MessageIdentifier* message : {&kOnDidModifyMesh, &kOnDidModifyMeshBounds, &kOnDidModifyMeshDelete})
        RegisterMessageCallback(kClassID, *message, &Forward<&RecordMessage>);
}

MeshTest::~MeshTest()
{
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyAndDeleteObject(*it);
}

Mesh& MeshTest::NewMesh(const char* name)
{
    Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName(name);
    m_Objects.push_back(mesh);
    return *mesh;
}

TestMeshUser& MeshTest::NewUser(Mesh& mesh)
{
    TestMeshUser* const user =
        static_cast<TestMeshUser*>(Object::Produce(ClassID(MeshFilter), 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.insert(m_Objects.begin(), user);
    user->Use(mesh);
    return *user;
}

std::vector<Vector3f> MeshTest::Positions(size_t count)
{
    std::vector<Vector3f> positions;
    for (size_t i = 0; i < count; ++i)
        positions.emplace_back(float(i), float(2 * i), float(3 * i));
    return positions;
}

Mesh& MeshTest::NewQuad(const char* name)
{
    Mesh& mesh = NewMesh(name);
    const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(corners, 4);
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    return mesh;
}

std::vector<uint8_t> WriteMesh(Mesh& mesh, TransferOptions options)
{
    return WriteBytesWith([&mesh](StreamedBinaryWrite& transfer) { mesh.TransferWrite(transfer); }, options);
}

void ReadMesh(Mesh& mesh, const std::vector<uint8_t>& source, TransferOptions options)
{
    ReadBytesWith(source, [&mesh](StreamedBinaryRead& transfer) { mesh.TransferRead(transfer); }, options);
}
