#include "frame/text_catalogue.h"

void LoadTextCatalogue() {}
std::string GetText(int) { return {}; }
