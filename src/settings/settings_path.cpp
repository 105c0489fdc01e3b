#include <cstdlib>

#include "settings/settings.h"

std::string defaultSettingsPath() {
    // The XDG rules: a relative XDG_CONFIG_HOME is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vok-tirn/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/vok-tirn/settings.ini";
    return "";
}
