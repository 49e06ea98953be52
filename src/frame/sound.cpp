/*
 * Supplies a PlayUISound that ignores the name and plays nothing.
 */
#include "frame/sound.h"

void PlayUISound(const std::string&) {}
