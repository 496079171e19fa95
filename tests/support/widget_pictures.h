#pragma once

#include <QString>

#include <string>

class QWidget;

namespace qvs::app {

// Writes a picture of the widget, as it is laid out now, to
// $QVS_BINARY_DIR/pictures/<name>.png (the current folder without QVS_BINARY_DIR); the path. On a
// real display (scripts/window_pictures.sh) a window is taken with its frame and title.
QString SavePicture(QWidget& widget, const QString& name);

// What a picture of the window would show cut: each visible label, button, check box, radio
// button, group-box title and tab caption narrower than its text, named by object name (or
// text), separated by "; "; empty when every caption is whole.
std::string CutCaptions(QWidget& window);

}  // namespace qvs::app
