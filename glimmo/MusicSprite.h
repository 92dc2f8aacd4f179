// The sound button of the play screen: its picture shows the stored sound switch, a tap flips it.
#pragma once

#include "framework/BaseSprite.h"

class MusicSprite : public BaseSprite {
public:
    static MusicSprite* create();
    void onMusicClicked();

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    MusicSprite();

private:
    // Its spoken name tells the switch's state.
    void markSwitch(bool on);
};
