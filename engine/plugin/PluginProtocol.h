// The base of native plugin objects: a plugin name and the host object it is bound to.
#pragma once

#include <memory>
#include <string>

#include "engine/plugin/PluginBinding.h"

namespace engine {

// The kinds of plugin a host object reports. The first six are the platform's own kinds; Custom is
// a plugin the application defines.
enum class PluginType : int {
    Ads = 1,
    Analytics = 2,
    Purchase = 3,
    Share = 4,
    User = 5,
    Social = 6,
    Custom = 7,
};

class PluginProtocol {
public:
    PluginProtocol(const PluginProtocol&) = delete;
    PluginProtocol& operator=(const PluginProtocol&) = delete;
    virtual ~PluginProtocol();

    const std::string& getPluginName() const { return pluginName_; }
    PluginBinding* getBinding() const { return binding_.get(); }
    // Done by the plugin manager when it creates the plugin.
    void bind(const std::string& name, std::unique_ptr<PluginBinding> binding);
    // False when the plugin is unbound or its host object lacks the method.
    bool callFunctionWithStringMap(const std::string& method, const std::string& signature,
                                   const StringMap& pairs);

protected:
    PluginProtocol() = default;

private:
    std::string pluginName_;
    std::unique_ptr<PluginBinding> binding_;
};

}  // namespace engine
