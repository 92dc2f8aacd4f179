// Finds a plugin's Java object and calls its methods through JNI.
#include "engine/platform/jni/JniPluginLoader.h"

#ifdef GS_HAVE_JNI

#include "engine/platform/jni/JniHelper.h"
#include "engine/platform/jni/JniPluginObject.h"

namespace engine {

// Turns a class name into a PluginBinding: find the class, run its no-argument constructor, wrap
// the object in a JniPluginObject. Each failure ends in null with no Java exception left pending.
std::unique_ptr<PluginBinding> JniPluginLoader::load(const std::string& className) {
    JNIEnv* env = JniHelper::getEnv();
    if (env == nullptr) {
        return nullptr;
    }
    jclass pluginClass = env->FindClass(className.c_str());
    if (pluginClass == nullptr) {
        JniHelper::clearException(env);
        return nullptr;
    }
    jmethodID construct = env->GetMethodID(pluginClass, "<init>", "()V");
    // A missing constructor or one that throws leaves object null, and the clearing below covers
    // both.
    jobject object = construct != nullptr ? env->NewObject(pluginClass, construct) : nullptr;
    JniHelper::clearException(env);
    env->DeleteLocalRef(pluginClass);
    if (object == nullptr) {
        return nullptr;
    }
    std::unique_ptr<PluginBinding> binding(new JniPluginObject(env, object));
    // The binding has taken its own global reference by now, so the local one can go.
    env->DeleteLocalRef(object);
    return binding;
}

}  // namespace engine

#else

namespace engine {

std::unique_ptr<PluginBinding> JniPluginLoader::load(const std::string&) { return nullptr; }

}  // namespace engine

#endif
