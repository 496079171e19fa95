#pragma once

#include <QDialog>

namespace qvs::app {

// The about box: name, version, the operating system QVS runs on and the build.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    // The operating system's name and version, from os-release (Qt's product name without one).
    static QString OperatingSystemLine();
    // QVS's own build: version, commit and date.
    static QString BuildLine();
    // The name an os-release text gives: PRETTY_NAME, else NAME and VERSION; empty without either.
    static QString OsReleaseName(const QString& osRelease);
};

}  // namespace qvs::app
