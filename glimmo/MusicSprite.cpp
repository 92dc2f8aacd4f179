// The sound button of the play screen.
#include "glimmo/MusicSprite.h"

#include <new>

#include "glimmo/GlimmoUserData.h"

namespace {
const char* const kOnPicture = "glimmo/button_music.png";
const char* const kOffPicture = "glimmo/button_music_disabled.png";
}  // namespace

MusicSprite* MusicSprite::create() {
    auto* sprite = new (std::nothrow) MusicSprite();
    if (sprite != nullptr &&
        sprite->initSprite(GlimmoUserData::getInstance()->getMusic() ? kOnPicture : kOffPicture, "")) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

void MusicSprite::onMusicClicked() {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    bool on = !data->getMusic();
    data->setMusic(on);
    initSprite(on ? kOnPicture : kOffPicture, "");
}
