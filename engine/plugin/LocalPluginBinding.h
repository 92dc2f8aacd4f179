// A host object living in this process: it reports a plugin type and answers the string-map methods
// it was given, by name and signature.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/plugin/PluginBinding.h"

namespace engine {

class LocalPluginBinding : public PluginBinding {
public:
    using Method = std::function<void(const StringMap& pairs)>;

    explicit LocalPluginBinding(int pluginType) : pluginType_(pluginType) {}
    void addMethod(const std::string& method, const std::string& signature, Method body);

    int getPluginType() override { return pluginType_; }
    bool callWithStringMap(const std::string& method, const std::string& signature,
                           const StringMap& pairs) override;

private:
    int pluginType_;
    std::map<std::pair<std::string, std::string>, Method> methods_;
};

}  // namespace engine
