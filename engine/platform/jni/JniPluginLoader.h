// Finds a plugin's Java object when the library runs inside a JVM (without JNI it finds none).
#pragma once

#include <memory>
#include <string>

#include "engine/plugin/PluginBinding.h"

namespace engine {

class JniPluginLoader {
public:
    // An instance of the Java class className (in JNI form, "com/example/Plugin") made with its
    // no-argument constructor, or none when no JVM is known, the class is missing or it cannot be made.
    // Java exceptions are cleared.
    static std::unique_ptr<PluginBinding> load(const std::string& className);
};

}  // namespace engine
