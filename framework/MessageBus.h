// One implementation behind both games' message buses: a message record of a type enumeration with an
// optional payload that belongs to the sender, the receiver interface, and the bus with its layer and
// sprite lists. Each bus is its own instantiation (its own record, receiver and singleton), so a message
// on one never reaches the other.
#pragma once

#include "framework/HandlerList.h"

template <class Type>
class BusMessage {
public:
    BusMessage() = default;
    explicit BusMessage(Type eventType, void* eventPayload = nullptr)
        : type(eventType), payload(eventPayload) {}
    virtual ~BusMessage() = default;
    BusMessage(const BusMessage&) = default;
    BusMessage& operator=(const BusMessage&) = default;

    virtual void doNothing() {}

    Type type = static_cast<Type>(0);
    void* payload = nullptr;
};

template <class Event>
class BusReceiver {
public:
    virtual ~BusReceiver() = default;
    virtual void onMessageHandler(Event* event) = 0;
};

// Every handler of a list hears each message, first registered first, all of them through one shared
// copy of the record.
template <class Event>
class MessageBus {
public:
    using Handler = BusReceiver<Event>;

    static MessageBus* getInstance() {
        static MessageBus* bus = new MessageBus();
        return bus;
    }

    void registerLayerMessage(Handler* handler) { layerHandlers.add(handler); }
    void removeLayerMessage(Handler* handler) { layerHandlers.remove(handler); }
    void registerSpriteMessage(Handler* handler) { spriteHandlers.add(handler); }
    void removeSpriteMessage(Handler* handler) { spriteHandlers.remove(handler); }
    void sendLayerMessage(Event event) { layerHandlers.send(event); }
    void sendSpriteMessage(Event event) { spriteHandlers.send(event); }
    void sendAllMessage(Event event) {
        sendLayerMessage(event);
        sendSpriteMessage(event);
    }

private:
    MessageBus() = default;
    HandlerList<Handler, Event> layerHandlers;
    HandlerList<Handler, Event> spriteHandlers;
};
