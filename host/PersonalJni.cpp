// The native half of the host bridge.
#include "host/PersonalJni.h"

#include <string>

#include "engine/platform/jni/JniPluginLoader.h"
#include "engine/plugin/PluginManager.h"

namespace {

// The package of the host's Java classes (host/java/com/glimmospecial/plugin), as a JNI class-name prefix.
constexpr const char* kJavaPluginPackage = "com/glimmospecial/plugin/";

// Inside the app's JVM the plugin is the host's Java object; elsewhere the source finds none. Added
// once, however often a failed load is tried again.
void addJavaPluginSourceOnce(engine::PluginManager& manager) {
    static bool added = false;
    if (added) return;
    added = true;
    manager.addSource([](const std::string& name) {
        return engine::JniPluginLoader::load(std::string(kJavaPluginPackage) + name);
    });
}

}  // namespace

PersonalJni* PersonalJni::getInstance() {
    static PersonalJni* instance = nullptr;
    if (instance == nullptr) {
        engine::PluginManager* manager = engine::PluginManager::getInstance();
        manager->setCreator(engine::PluginType::Custom, [] { return new PersonalJni(); });
        addJavaPluginSourceOnce(*manager);
        instance = dynamic_cast<PersonalJni*>(manager->loadPlugin(kPluginName));
    }
    return instance;
}

PersonalJni::~PersonalJni() = default;

void PersonalJni::callJavaJniHelper(std::map<std::string, std::string> request) {
    callFunctionWithStringMap(kHostMethod, engine::kStringMapMethodSignature, request);
}

void PersonalJni::showBanner() { callJavaJniHelper({{"type", "show_banner"}}); }

void PersonalJni::askAndroid(std::string type, std::string code) {
    callJavaJniHelper({{"type", std::move(type)}, {"code", std::move(code)}});
}

void PersonalJni::onEvent(std::string event) {
    callJavaJniHelper({{"type", "baidu_event_stat"}, {"event", std::move(event)}});
}

void PersonalJni::onPageStart(std::string page) {
    callJavaJniHelper({{"type", "baidu_page_start"}, {"page_start", std::move(page)}});
}

void PersonalJni::onPageEnd(std::string page) {
    callJavaJniHelper({{"type", "baidu_page_end"}, {"page_end", std::move(page)}});
}

void PersonalJni::getWallScore() { callJavaJniHelper({{"type", "get_wall_points"}}); }

void PersonalJni::addWallScore(std::string points) {
    callJavaJniHelper({{"type", "add_wall_score"}, {"points", std::move(points)}});
}

void PersonalJni::onNativeCall(const std::string&, int code, const std::string& value) {
    PersonalJni* bridge = getInstance();
    if (bridge == nullptr || bridge->listener == nullptr) {
        return;
    }
    bridge->listener->onJniCall(code, value);
}
