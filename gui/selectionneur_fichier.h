#pragma once

// The 25 by 25 icon of the file buttons, in the XPM format: a grey sheet of
// paper in front of an orange folder, on a transparent ground. 42 lines: the
// values, 16 colours and 25 pixel rows.
extern const char* const selectionneur_fichier_xpm[42];
