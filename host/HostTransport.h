// How requests reach the host: a JNI call into the app's Java side, or the in-process host of the
// desktop and headless runners.
#pragma once

#include <map>
#include <string>

class HostTransport {
public:
    virtual ~HostTransport() = default;
    // Sends one request (string pairs keyed by "type"); a host that cannot take it drops it silently.
    virtual void send(const std::map<std::string, std::string>& request) = 0;
};
