// The host-side object a native plugin is bound to: a Java object reached through JNI, or an object
// living in this process (desktop and headless runs, tests).
#pragma once

#include <map>
#include <string>

namespace engine {

using StringMap = std::map<std::string, std::string>;

// The JNI signature of a method that takes one hash table of string pairs and returns nothing.
constexpr const char* kStringMapMethodSignature = "(Ljava/util/Hashtable;)V";

class PluginBinding {
public:
    virtual ~PluginBinding() = default;
    // The kind of plugin the host object says it is (see PluginType); 0 when it cannot say.
    virtual int getPluginType() = 0;
    // Calls a method that takes one hash table of string pairs and returns nothing (signature
    // kStringMapMethodSignature). False when the host object has no such method or the signature is
    // another; the call itself reports nothing.
    virtual bool callWithStringMap(const std::string& method, const std::string& signature,
                                   const StringMap& pairs) = 0;
};

}  // namespace engine
