#pragma once
// Anti-aliased drawing of polylines, closed loops, full circles and pie
// outlines in place of the toolkit's own drawing of them.

// Turns the anti-aliased drawing on or off (it is on from the start).
void fl_antialiasing(bool actif);

// Anti-aliased outline of the ellipse inscribed in the box from (x, y) to
// (x + w, y + h), both corners included, in the current colour and on the
// current drawing surface. Draws only while the anti-aliasing graphics driver
// is the current one (see installerDessinAntialiase).
void drawAAellipse(int x, int y, int w, int h);

// Makes the anti-aliasing graphics driver the display's driver, so that every
// window and offscreen drawn afterwards goes through it. To be called once,
// before the first window is created; later calls change nothing.
void installerDessinAntialiase();
