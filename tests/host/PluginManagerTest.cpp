// Loading plugins: the host object's type decides the native object, a failed load is tried again,
// and a host object answers only the methods it has.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/plugin/LocalPluginBinding.h"
#include "engine/plugin/PluginManager.h"
#include "host/PersonalJni.h"

namespace {

// A source that knows one plugin name, once it is switched on.
struct Source {
    std::string name;
    int type;
    // Read at each call, so a test can switch the source on or off after handing it to the
    // manager. The flag must live as long as the manager may ask this source, which is why the
    // tests make it static.
    bool* available;
    std::unique_ptr<engine::PluginBinding> operator()(const std::string& asked) const {
        if (asked != name || !*available) return nullptr;
        return std::make_unique<engine::LocalPluginBinding>(type);
    }
};

TEST(PluginManagerTest, AFailedLoadIsTriedAgainAndASuccessIsKept) {
    PersonalJni::getInstance();  // registers the bridge's creator
    engine::PluginManager* manager = engine::PluginManager::getInstance();
    static bool available = false;
    manager->addSource(Source{"RetryPlugin", static_cast<int>(engine::PluginType::Custom), &available});
    EXPECT_EQ(manager->loadPlugin("RetryPlugin"), nullptr);
    available = true;
    engine::PluginProtocol* plugin = manager->loadPlugin("RetryPlugin");
    ASSERT_NE(plugin, nullptr);
    EXPECT_NE(dynamic_cast<PersonalJni*>(plugin), nullptr);
    EXPECT_EQ(plugin->getPluginName(), "RetryPlugin");
    // With the source switched off, the second load can succeed only through the object the
    // manager kept.
    available = false;
    EXPECT_EQ(manager->loadPlugin("RetryPlugin"), plugin);
}

// The source does return a binding for each of these types, so the null result comes from the type
// and not from a failed lookup. Each type gets its own plugin name, which keeps the loads apart.
TEST(PluginManagerTest, ThePlatformsOwnKindsAndUnknownKindsGiveNone) {
    PersonalJni::getInstance();
    engine::PluginManager* manager = engine::PluginManager::getInstance();
    static bool available = true;
    for (int type : {0, 1, 2, 3, 4, 5, 6, 8, -7}) {
        const std::string name = "KindPlugin" + std::to_string(type);
        manager->addSource(Source{name, type, &available});
        EXPECT_EQ(manager->loadPlugin(name), nullptr) << "type " << type;
    }
    EXPECT_EQ(manager->loadPlugin("NoSuchPlugin"), nullptr);
}

// Name and signature must both match. A wrong name with the right signature and the right name
// with a wrong signature each return false without running the method, so received stays empty
// until the third call.
TEST(PluginManagerTest, AHostObjectAnswersOnlyTheMethodsAndSignaturesItHas) {
    engine::LocalPluginBinding binding(7);
    engine::StringMap received;
    binding.addMethod("take", engine::kStringMapMethodSignature,
                      [&received](const engine::StringMap& pairs) { received = pairs; });
    EXPECT_FALSE(binding.callWithStringMap("other", engine::kStringMapMethodSignature, {{"type", "x"}}));
    EXPECT_FALSE(binding.callWithStringMap("take", "(Ljava/lang/String;)V", {{"type", "x"}}));
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(binding.callWithStringMap("take", engine::kStringMapMethodSignature, {{"type", "y"}}));
    EXPECT_EQ(received, (engine::StringMap{{"type", "y"}}));
}

}  // namespace
