// A bite on the other player.
#pragma once

void applyBite();
