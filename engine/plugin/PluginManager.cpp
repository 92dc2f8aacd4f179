// Loads plugins by name and binds them to their host objects.
#include "engine/plugin/PluginManager.h"

namespace engine {

// Turns a plugin name into a bound native object and keeps it for later calls. A load goes from
// the sources to a host object, from its reported type to a creator, and then into plugins_.
// Sources and creators must therefore be registered before the first load that needs them. The
// manager owns each plugin, so a returned pointer is good only until unloadPlugin.
PluginManager* PluginManager::getInstance() {
    static PluginManager* manager = new PluginManager();
    return manager;
}

PluginProtocol* PluginManager::loadPlugin(const std::string& name) {
    auto loaded = plugins_.find(name);
    if (loaded != plugins_.end()) {
        return loaded->second.get();
    }
    std::unique_ptr<PluginBinding> hostObject = findHostObject(name);
    if (hostObject == nullptr) {
        return nullptr;
    }
    auto creator = creators_.find(hostObject->getPluginType());
    if (creator == creators_.end()) {
        // Returning here also destroys the host object just found, and the next try asks the
        // sources for a new one.
        return nullptr;
    }
    std::unique_ptr<PluginProtocol> plugin(creator->second());
    if (plugin == nullptr) {
        return nullptr;
    }
    // Binding comes before storing, so plugins_ never holds a plugin without its host object.
    plugin->bind(name, std::move(hostObject));
    PluginProtocol* result = plugin.get();
    plugins_[name] = std::move(plugin);
    return result;
}

void PluginManager::unloadPlugin(const std::string& name) { plugins_.erase(name); }

void PluginManager::addSource(Source source) { sources_.push_back(std::move(source)); }

void PluginManager::setCreator(PluginType type, Creator creator) {
    creators_[static_cast<int>(type)] = std::move(creator);
}

std::unique_ptr<PluginBinding> PluginManager::findHostObject(const std::string& name) {
    // The first source to answer wins; later ones are not asked.
    for (const Source& source : sources_) {
        if (std::unique_ptr<PluginBinding> found = source(name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
