/*
 * Stores and returns text through SDL's clipboard or a private string, choosing again on every
 * call, so text put in one is not seen after a switch to the other.
 */
#include "engine/device/Clipboard.h"

#include <SDL2/SDL.h>

namespace engine {

bool Clipboard::UsesSystemClipboard() const {
    return _allowSystem && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void Clipboard::SetText(const std::string& text) {
    if (UsesSystemClipboard())
        SDL_SetClipboardText(text.c_str());
    else
        _memory = text;
}

std::string Clipboard::Text() const {
    if (!UsesSystemClipboard())
        return _memory;
    std::string out;
    if (char* text = SDL_GetClipboardText()) { // empty text when the clipboard holds none
        out = text;
        SDL_free(text);
    }
    return out;
}

} // namespace engine
