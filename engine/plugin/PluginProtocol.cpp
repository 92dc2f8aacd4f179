// The base of native plugin objects.
#include "engine/plugin/PluginProtocol.h"

namespace engine {

// Holds the plugin's sole ownership of its host object and forwards calls to it; binding again
// destroys the previous host object.
PluginProtocol::~PluginProtocol() = default;

void PluginProtocol::bind(const std::string& name, std::unique_ptr<PluginBinding> binding) {
    pluginName_ = name;
    binding_ = std::move(binding);
}

bool PluginProtocol::callFunctionWithStringMap(const std::string& method, const std::string& signature,
                                               const StringMap& pairs) {
    // The null test comes first, so an unbound plugin answers false without a call.
    return binding_ != nullptr && binding_->callWithStringMap(method, signature, pairs);
}

}  // namespace engine
