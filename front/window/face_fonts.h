// The bundled font of the face labels and indicator pictures, so that the face looks the
// same on every machine, with or without a desktop.
#pragma once

class QFont;

// DejaVu Sans from the program's resources. Labels are drawn through a scaling painter,
// so a whole pixel size in face-picture pixels stays sharp at every window size.
QFont FaceFont(int pixelSize, bool bold);
