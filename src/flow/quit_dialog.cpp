#include "flow/quit_dialog.h"

void askQuit() {}
