// Finds a plugin's Java object when the library runs inside a JVM (without JNI it finds none).
#pragma once

#include <memory>
#include <string>

#include "engine/plugin/PluginBinding.h"

namespace engine {

class JniPluginLoader {
public:
    // The Java package that holds the plugin classes, as a JNI class-name prefix.
    static constexpr const char* kPluginPackage = "com/glimmospecial/plugin/";

    // An instance of the plugin's Java class made with its no-argument constructor, or none when no
    // JVM is known, the class is missing or it cannot be made. Java exceptions are cleared.
    static std::unique_ptr<PluginBinding> load(const std::string& name);
};

}  // namespace engine
