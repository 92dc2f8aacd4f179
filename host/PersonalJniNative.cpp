// The native callback of the host's Java class PersonalJni: its answers go to the bridge's listener.
#ifdef GS_HAVE_JNI

#include "engine/platform/jni/JniHelper.h"
#include "host/PersonalJni.h"

extern "C" JNIEXPORT void JNICALL Java_com_glimmospecial_plugin_PersonalJni_nativeOnPersonalJniCall(
    JNIEnv* env, jclass, jstring sender, jint code, jstring value) {
    PersonalJni::onNativeCall(engine::JniHelper::toStdString(env, sender), static_cast<int>(code),
                              engine::JniHelper::toStdString(env, value));
}

#endif
