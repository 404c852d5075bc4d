/*
 * Forwards the shell's sound and picture calls to the sound manager and the media loader.
 */
#include "netuser/UserShell.h"

#include "managers/Sounds.h"
#include "net/MediaLoader.h"

void UserShell::stopAllSounds() {
    Sounds::stopAll();
}

void UserShell::playMusic() {
    Sounds::playMusic();
}

void UserShell::loadPicture(const std::string& url, std::function<void(Picture)> onComplete,
                            std::function<void()> onError) {
    MediaLoader::load(
        url,
        [onComplete](const MediaObject& loaded) {
            // An empty media result becomes a null picture, which still counts as completion, not
            // as an error.
            if (onComplete) onComplete(loaded ? loaded->bitmap : nullptr);
        },
        onError);
}
