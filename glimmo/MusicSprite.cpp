// The sound button of the play screen.
#include "glimmo/MusicSprite.h"

#include "glimmo/GlimmoUserData.h"

namespace {
// Keeps no switch of its own: the constructor and onMusicClicked() both read the stored value, and
// the click stores its opposite before it changes the picture, so picture and store agree.
const char* const kOnPicture = "glimmo/button_music.png";
const char* const kOffPicture = "glimmo/button_music_disabled.png";
}  // namespace

MusicSprite::MusicSprite()
    : BaseSprite(GlimmoUserData::getInstance()->getMusic() ? kOnPicture : kOffPicture, "") {}

MusicSprite* MusicSprite::create() { return engine::createObject<MusicSprite>(); }

void MusicSprite::onMusicClicked() {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    bool on = !data->getMusic();
    data->setMusic(on);
    setPictures(on ? kOnPicture : kOffPicture, "");
}
