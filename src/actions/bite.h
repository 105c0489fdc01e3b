// A bite on the other player: back to his start cell, one life less.
#pragma once

constexpr const char* BITE_TUNE =
    "t250l64n60n59n58n57n56n55n54n53n52n51n50n49n48n47n46n45n44n43n42n41n40";

// The current player bites the other, who stands in the open cell ahead.
void applyBite();
