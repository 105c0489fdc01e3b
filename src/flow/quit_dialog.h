// The dialog that asks whether to quit.
#pragma once

void askQuit();
