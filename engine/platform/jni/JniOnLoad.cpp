// The library's entry when a JVM loads it: the JVM is kept for the plugin layer.
#ifdef GS_HAVE_JNI

#include "engine/platform/jni/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

#endif
