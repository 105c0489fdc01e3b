// The time-of-day clock: seconds since midnight, in steps of one timer tick.
#pragma once

float clockSeconds();
