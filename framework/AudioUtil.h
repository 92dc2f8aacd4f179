// The star game's three sound effects, played at volume 0.5 while the sound switch is on.
#pragma once

#include <functional>
#include <string>

class AudioUtil {
public:
    static AudioUtil* getInstance();
    void playStarSelectAudio();
    void playStarBrokenAudio();
    void playGameOverAudio();
    void playAudio(std::string path);

    // Read before every effect: the star game hands in its music switch when its row joins the table
    // of games. Without one the effects play.
    void setSoundSwitch(std::function<bool()> isOn) { soundSwitch = std::move(isOn); }

private:
    AudioUtil() = default;

    std::function<bool()> soundSwitch;
};
