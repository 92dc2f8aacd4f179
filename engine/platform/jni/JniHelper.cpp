// The JVM the library was loaded into and the JNI conversions the plugin layer needs.
#ifdef GS_HAVE_JNI

#include "engine/platform/jni/JniHelper.h"

namespace engine {

namespace {
// Keeps the process's one JavaVM pointer and builds the JNI conversions on it. setJavaVM has to
// run before getEnv can give an environment; until then getEnv returns null. The conversions take
// the environment from their caller and clear the Java exceptions they meet, so a failure shows
// only as an empty string or a null table.
JavaVM* gJavaVM = nullptr;
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { gJavaVM = vm; }

JavaVM* JniHelper::getJavaVM() { return gJavaVM; }

JNIEnv* JniHelper::getEnv() {
    if (gJavaVM == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    jint status = gJavaVM->GetEnv(&env, JNI_VERSION_1_6);
    // GetEnv reports JNI_EDETACHED for a thread the JVM does not know yet; attaching it fills env,
    // though status keeps its old value, which is why the next test lets JNI_EDETACHED through.
    if (status == JNI_EDETACHED && gJavaVM->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    if (status != JNI_OK && status != JNI_EDETACHED) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

std::string JniHelper::toStdString(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) {
        return std::string();
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        clearException(env);
        return std::string();
    }
    std::string result(chars);
    // The characters are copied into result first, since the pointer is invalid after the release.
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

jobject JniHelper::newHashtable(JNIEnv* env, const StringMap& pairs) {
    jclass tableClass = env->FindClass("java/util/Hashtable");
    if (tableClass == nullptr) {
        clearException(env);
        return nullptr;
    }
    jmethodID construct = env->GetMethodID(tableClass, "<init>", "()V");
    jmethodID put =
        env->GetMethodID(tableClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    jobject table =
        (construct != nullptr && put != nullptr) ? env->NewObject(tableClass, construct) : nullptr;
    if (table != nullptr) {
        for (const auto& pair : pairs) {
            jstring key = env->NewStringUTF(pair.first.c_str());
            jstring value = env->NewStringUTF(pair.second.c_str());
            if (key != nullptr && value != nullptr) {
                jobject previous = env->CallObjectMethod(table, put, key, value);
                env->DeleteLocalRef(previous);
            }
            // Freed on every turn, so a large map does not fill the local reference table.
            env->DeleteLocalRef(key);
            env->DeleteLocalRef(value);
            clearException(env);
        }
    }
    clearException(env);
    env->DeleteLocalRef(tableClass);
    return table;
}

void JniHelper::clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
}

}  // namespace engine

#endif
