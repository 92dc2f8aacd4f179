// A host object living in this process.
#include "engine/plugin/LocalPluginBinding.h"

namespace engine {

// Keeps callbacks in a map keyed by name and signature together, so a call must match both
// exactly; adding the same pair again replaces the earlier body.
void LocalPluginBinding::addMethod(const std::string& method, const std::string& signature, Method body) {
    methods_[{method, signature}] = std::move(body);
}

bool LocalPluginBinding::callWithStringMap(const std::string& method, const std::string& signature,
                                           const StringMap& pairs) {
    auto found = methods_.find({method, signature});
    if (found == methods_.end()) {
        return false;
    }
    found->second(pairs);
    return true;
}

}  // namespace engine
