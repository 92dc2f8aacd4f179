// The star game's three sound effects, played at volume 0.5 while the music switch is on.
#pragma once

#include <string>

class AudioUtil {
public:
    static AudioUtil* getInstance();
    void playStarSelectAudio();
    void playStarBrokenAudio();
    void playGameOverAudio();
    void playAudio(std::string path);

private:
    AudioUtil() = default;
};
