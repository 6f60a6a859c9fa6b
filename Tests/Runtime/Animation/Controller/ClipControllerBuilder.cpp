/*
 * Puts together whole controller blocks for tests, from the inside out: blend trees, then the
 * states that play them, then machines and layers, and last the parameters with their defaults.
 * The records come from the allocator passed in, while the vectors here only gather pointers for
 * the next constructor call. One builder ties a machine to each layer; the other takes machines
 * and layers separately, so layers can share a machine.
 */
#include "ClipControllerBuilder.h"

#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"

velmoro::ControllerConstant* BuildClipController(velmoro::memory::Allocator& allocator, const std::vector<uint32_t>& statesPerLayer,
                                                 const std::vector<uint32_t>& floatParameterIDs)
{
    using namespace velmoro;
    std::vector<LayerConstant*> layers;
    std::vector<StateMachineConstant*> machines;
    // Counting goes on across layers and does not restart: states per layer of {2, 3} give clips 0
    // and 1, then 2, 3 and 4.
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
    // The defaults are laid out after the parameter table, so the table has to exist with its
    // types first.
    ValueArray* const defaults = CreateValueArray(*parameters, allocator);
    return CreateControllerConstant(uint32_t(layers.size()), layers.data(), uint32_t(machines.size()), machines.data(), parameters,
                                    defaults, allocator);
}

velmoro::ControllerConstant* BuildLayeredController(velmoro::memory::Allocator& allocator, const std::vector<uint32_t>& statesPerMachine,
                                                    uint32_t motionSetCount, const std::vector<BuiltLayer>& layers,
                                                    const std::vector<BuiltParameter>& parameters)
{
    using namespace velmoro;
    std::vector<StateMachineConstant*> machines;
    uint32_t clipID = 0;
    for (const uint32_t stateCount : statesPerMachine)
    {
        std::vector<StateConstant*> states;
        for (uint32_t s = 0; s < stateCount; ++s)
        {
            std::vector<BlendTreeConstant*> trees;
            // Motion sets vary fastest. With two sets, state 0 plays clips 0 and 1 and state 1
            // plays clips 2 and 3.
            for (uint32_t m = 0; m < motionSetCount; ++m)
                trees.push_back(CreateSingleClipBlendTree(clipID++, allocator));
            states.push_back(CreateStateConstant(0, nullptr, 1.0f, true, false, 0.0f, motionSetCount, trees.data(), 100 + s, 200 + s,
                                                 300 + s, true, allocator));
        }
        machines.push_back(CreateStateMachineConstant(stateCount, states.data(), 0, 0, nullptr, motionSetCount, allocator));
    }
    std::vector<LayerConstant*> layerConstants;
    for (const BuiltLayer& layer : layers)
    {
        LayerConstant* const constant = CreateLayerConstant(layer.stateMachine, layer.motionSet, allocator);
        // Name and weight are not arguments of the constructor, so they are set on the finished
        // record.
        constant->m_Binding = layer.nameID;
        constant->m_DefaultWeight = layer.defaultWeight;
        layerConstants.push_back(constant);
    }
    // The types are collected first because this table is made from mixed types in one call; the
    // IDs follow in the same order.
    std::vector<ValueType> types;
    for (const BuiltParameter& parameter : parameters)
        types.push_back(ValueType(parameter.type));
    ValueArrayConstant* const values = CreateValueArrayConstant(types.data(), uint32_t(types.size()), allocator);
    for (uint32_t p = 0; p < parameters.size(); ++p)
        values->m_ValueArray[p].m_ID = parameters[p].id;
    ValueArray* const defaults = CreateValueArray(*values, allocator);
    return CreateControllerConstant(uint32_t(layerConstants.size()), layerConstants.data(), uint32_t(machines.size()), machines.data(),
                                    values, defaults, allocator);
}
