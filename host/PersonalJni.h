// The native half of the host bridge: each request becomes a map of string pairs keyed by "type" and
// goes to the host's one Java method; each answer (a code and a text) goes to the one listener.
#pragma once

#include <map>
#include <string>

#include "engine/plugin/PluginProtocol.h"
#include "host/PersonalJniListener.h"

class PersonalJni : public engine::PluginProtocol {
public:
    // The single bridge, loaded as the plugin "PersonalJniHelper"; none while the plugin cannot be
    // loaded (the next call tries again).
    static PersonalJni* getInstance();
    ~PersonalJni() override;

    // Replaces the single listener; none clears it.
    void setListener(PersonalJniListener* newListener) { listener = newListener; }
    PersonalJniListener* getListener() const { return listener; }

    // Hands the request to the host's "callJavaPersonalJniHelper"; dropped silently when it is missing.
    void callJavaJniHelper(std::map<std::string, std::string> request);

    void showBanner();
    void askAndroid(std::string type, std::string code);
    void onEvent(std::string event);
    void onPageStart(std::string page);
    void onPageEnd(std::string page);
    void getWallScore();
    void addWallScore(std::string points);

    // An answer of the host, as its native callback receives it: passed to the listener when there is
    // a bridge and a listener, dropped otherwise. The sender's name is not used.
    static void onNativeCall(const std::string& sender, int code, const std::string& value);

    static constexpr const char* kPluginName = "PersonalJniHelper";
    static constexpr const char* kHostMethod = "callJavaPersonalJniHelper";

private:
    PersonalJni() = default;

    PersonalJniListener* listener = nullptr;
};
