#include "ClipControllerBuilder.h"

#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"

velmoro::ControllerConstant* BuildClipController(velmoro::memory::Allocator& allocator, const std::vector<uint32_t>& statesPerLayer,
                                                 const std::vector<uint32_t>& floatParameterIDs)
{
    using namespace velmoro;
    std::vector<LayerConstant*> layers;
    std::vector<StateMachineConstant*> machines;
    uint32_t clipID = 0;
    for (uint32_t l = 0; l < statesPerLayer.size(); ++l)
    {
        std::vector<StateConstant*> states;
        for (uint32_t s = 0; s < statesPerLayer[l]; ++s)
        {
            BlendTreeConstant* tree = CreateSingleClipBlendTree(clipID++, allocator);
            states.push_back(CreateStateConstant(0, nullptr, 1.0f, true, false, 0.0f, 1, &tree, 100 + s, 200 + s, 0, true, allocator));
        }
        machines.push_back(CreateStateMachineConstant(uint32_t(states.size()), states.data(), 0, 0, nullptr, 1, allocator));
        layers.push_back(CreateLayerConstant(l, 0, allocator));
    }
    ValueArrayConstant* const parameters = CreateValueArrayConstant(ValueType::Float, uint32_t(floatParameterIDs.size()), allocator);
    for (uint32_t p = 0; p < floatParameterIDs.size(); ++p)
        parameters->m_ValueArray[p].m_ID = floatParameterIDs[p];
    ValueArray* const defaults = CreateValueArray(*parameters, allocator);
    return CreateControllerConstant(uint32_t(layers.size()), layers.data(), uint32_t(machines.size()), machines.data(), parameters,
                                    defaults, allocator);
}
