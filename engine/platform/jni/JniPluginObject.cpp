// A plugin's Java object reached through JNI.
#ifdef GS_HAVE_JNI

#include "engine/platform/jni/JniPluginObject.h"

#include "engine/platform/jni/JniHelper.h"

namespace engine {

namespace {
// Reaches one Java object through a global reference, which stays valid across threads and native
// calls. Each call fetches the current thread's environment afresh, because a JNIEnv belongs to a
// single thread, and looks the method up by name and signature. Failures come back as 0 or false,
// with the exception cleared.
const char* const kPluginTypeMethod = "getPluginType";
const char* const kPluginTypeSignature = "()I";
}  // namespace

JniPluginObject::JniPluginObject(JNIEnv* env, jobject object) : object_(env->NewGlobalRef(object)) {}

JniPluginObject::~JniPluginObject() {
    // Without an environment there is no way to delete the reference, so it is left alone.
    if (JNIEnv* env = JniHelper::getEnv()) {
        env->DeleteGlobalRef(object_);
    }
}

int JniPluginObject::getPluginType() {
    JNIEnv* env = JniHelper::getEnv();
    if (env == nullptr || object_ == nullptr) {
        return 0;
    }
    jclass objectClass = env->GetObjectClass(object_);
    jmethodID method = env->GetMethodID(objectClass, kPluginTypeMethod, kPluginTypeSignature);
    // A failed lookup leaves NoSuchMethodError pending, so nothing is called and the clearing
    // below removes it.
    jint type = method != nullptr ? env->CallIntMethod(object_, method) : 0;
    JniHelper::clearException(env);
    env->DeleteLocalRef(objectClass);
    return type;
}

bool JniPluginObject::callWithStringMap(const std::string& method, const std::string& signature,
                                        const StringMap& pairs) {
    JNIEnv* env = JniHelper::getEnv();
    // Only a method of this one shape can be called with a single table argument.
    if (env == nullptr || object_ == nullptr || signature != kStringMapMethodSignature) {
        return false;
    }
    jclass objectClass = env->GetObjectClass(object_);
    jmethodID methodId = env->GetMethodID(objectClass, method.c_str(), signature.c_str());
    if (methodId == nullptr) {
        JniHelper::clearException(env);
        env->DeleteLocalRef(objectClass);
        return false;
    }
    jobject table = JniHelper::newHashtable(env, pairs);
    if (table != nullptr) {
        env->CallVoidMethod(object_, methodId, table);
    }
    JniHelper::clearException(env);
    env->DeleteLocalRef(table);
    env->DeleteLocalRef(objectClass);
    // True means the method was called; an exception thrown inside it has been cleared and does
    // not change the result.
    return table != nullptr;
}

}  // namespace engine

#endif
