// The JVM the library was loaded into and the JNI conversions the plugin layer needs.
#pragma once

#ifdef GS_HAVE_JNI

#include <jni.h>

#include <string>

#include "engine/plugin/PluginBinding.h"

namespace engine {

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed; none without a JVM.
    static JNIEnv* getEnv();
    // A null Java string reads as empty.
    static std::string toStdString(JNIEnv* env, jstring text);
    // A new java.util.Hashtable holding the same string pairs (a local reference), or null.
    static jobject newHashtable(JNIEnv* env, const StringMap& pairs);
    // Clears a pending Java exception, if any.
    static void clearException(JNIEnv* env);
};

}  // namespace engine

#endif
