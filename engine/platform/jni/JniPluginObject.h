// A plugin's Java object, held by a global reference; its methods are looked up and called through JNI.
#pragma once

#ifdef GS_HAVE_JNI

#include <jni.h>

#include "engine/plugin/PluginBinding.h"

namespace engine {

class JniPluginObject : public PluginBinding {
public:
    // Takes a global reference to the object.
    JniPluginObject(JNIEnv* env, jobject object);
    ~JniPluginObject() override;
    JniPluginObject(const JniPluginObject&) = delete;
    JniPluginObject& operator=(const JniPluginObject&) = delete;

    // The object's getPluginType(), or 0 when it has none.
    int getPluginType() override;
    // Looks the method up on the object's class, converts the pairs to a new java.util.Hashtable and
    // calls it; local references are released and pending Java exceptions cleared.
    bool callWithStringMap(const std::string& method, const std::string& signature,
                           const StringMap& pairs) override;

private:
    jobject object_;
};

}  // namespace engine

#endif
