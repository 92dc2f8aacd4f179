// An ordered list of message receivers of a bus (framework/MessageBus.h): each receiver at most once, first
// registered first, walked so that a receiver added or removed during a walk never breaks it.
#pragma once

#include <algorithm>
#include <vector>

template <class Handler, class Event>
class HandlerList {
public:
    void add(Handler* handler) {
        if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) {
            handlers.push_back(handler);
        }
    }

    void remove(Handler* handler) {
        auto found = std::find(handlers.begin(), handlers.end(), handler);
        if (found != handlers.end()) {
            handlers.erase(found);
        }
    }

    // Every receiver sees the same record, so a change one of them makes is seen by those after it.
    // The end is read again before each step.
    void send(Event& event) {
        for (size_t i = 0; i < handlers.size(); ++i) {
            handlers[i]->onMessageHandler(&event);
        }
    }

private:
    std::vector<Handler*> handlers;
};
