// Native methods of the JVM bridge test: they make the library send requests and record what its
// listener hears, so the Java driver can check both directions of the bridge.
#include <jni.h>

#include <string>

#include "engine/platform/jni/JniHelper.h"
#include "host/PersonalJni.h"

namespace {

class RecordingListener : public PersonalJniListener {
public:
    void onJniCall(int code, std::string value) override {
        heard += std::to_string(code) + ":" + value + ";";
    }
    std::string heard;
};

RecordingListener& recorder() {
    static RecordingListener* listener = new RecordingListener();
    return *listener;
}

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL Java_JniBridgeProbe_hasBridge(JNIEnv*, jclass) {
    return PersonalJni::getInstance() != nullptr ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL Java_JniBridgeProbe_sendEveryRequest(JNIEnv*, jclass) {
    PersonalJni* bridge = PersonalJni::getInstance();
    if (bridge == nullptr) {
        return;
    }
    bridge->askAndroid("can_show_other_game", "10000");
    bridge->showBanner();
    bridge->onEvent("Glimmo_To2048_Clicked");
    bridge->onPageStart("Glimmo_MainLayer");
    bridge->onPageEnd("Glimmo_MainLayer");
    bridge->getWallScore();
    bridge->addWallScore("5");
}

extern "C" JNIEXPORT void JNICALL Java_JniBridgeProbe_listen(JNIEnv*, jclass, jboolean on) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->setListener(on ? &recorder() : nullptr);
    }
}

extern "C" JNIEXPORT jstring JNICALL Java_JniBridgeProbe_heardAnswers(JNIEnv* env, jclass) {
    return env->NewStringUTF(recorder().heard.c_str());
}
