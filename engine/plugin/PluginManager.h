// Loads plugins by name: finds the host object through the sources the program added (in-process
// objects, or the host's Java classes when the library runs in a JVM), asks its plugin type and creates
// the native object registered for that type.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugin/PluginBinding.h"
#include "engine/plugin/PluginProtocol.h"

namespace engine {

class PluginManager {
public:
    // Finds the host object of a plugin name, or none.
    using Source = std::function<std::unique_ptr<PluginBinding>(const std::string& name)>;
    // Creates the native object of one plugin type.
    using Creator = std::function<PluginProtocol*()>;

    static PluginManager* getInstance();

    // The loaded plugin, or none: no host object, or no native object for the type it reports. A failed
    // load is not remembered, so a later call tries again.
    PluginProtocol* loadPlugin(const std::string& name);
    void unloadPlugin(const std::string& name);

    // Sources are asked in the order added.
    void addSource(Source source);
    void setCreator(PluginType type, Creator creator);

private:
    PluginManager() = default;
    std::unique_ptr<PluginBinding> findHostObject(const std::string& name);

    std::vector<Source> sources_;
    std::map<int, Creator> creators_;
    std::map<std::string, std::unique_ptr<PluginProtocol>> plugins_;
};

}  // namespace engine
