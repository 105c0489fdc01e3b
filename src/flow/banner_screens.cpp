#include "flow/banner_screens.h"

void showBannerScreen() {}
