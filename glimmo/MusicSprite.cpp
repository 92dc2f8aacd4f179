// The sound button of the play screen.
#include "glimmo/MusicSprite.h"

#include "glimmo/GlimmoUserData.h"
#include "glimmo/StarSpokenNames.h"

namespace {
// Shows the stored sound switch as one of two pictures with a matching spoken name. The
// constructor picks the picture and create() adds the name; a tap stores the opposite value, then
// updates both. No copy of the state is kept here: each tap starts from the store.
const char* const kOnPicture = "glimmo/button_music.png";
const char* const kOffPicture = "glimmo/button_music_disabled.png";
}  // namespace

MusicSprite::MusicSprite()
    : BaseSprite(GlimmoUserData::getInstance()->getMusic() ? kOnPicture : kOffPicture, "") {}

MusicSprite* MusicSprite::create() {
    MusicSprite* sprite = engine::createObject<MusicSprite>();
    if (sprite != nullptr) sprite->markSwitch(GlimmoUserData::getInstance()->getMusic());
    return sprite;
}

void MusicSprite::markSwitch(bool on) {
    SpokenNames::markButton(this, StarSpokenNames::name(on ? "music_on" : "music_off"));
}

void MusicSprite::onMusicClicked() {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    bool on = !data->getMusic();
    data->setMusic(on);
    setPictures(on ? kOnPicture : kOffPicture, "");
    markSwitch(on);
}
