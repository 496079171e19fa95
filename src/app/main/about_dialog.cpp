/*
 * Builds the about box from the application icon, a bold enlarged name, the version text, an
 * operating-system line and a build line, with one OK button that accepts. The operating-system
 * line comes from the first os-release file that names a system, parsed by OsReleaseName, and
 * otherwise from Qt's product name. The build line formats ThisBuild's version, commit and date
 * into the build text.
 */
#include "main/about_dialog.h"

#include "common/app_texts.h"
#include "common/artwork.h"
#include "common/qt_prompts.h"
#include "main/build_info.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMap>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace qvs::app {

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle(texts::kAboutCaption);
    auto* image = new QLabel(this);
    image->setObjectName("imgLogo");
    image->setPixmap(ApplicationIconPixmap(64));
    auto* name = new QLabel(texts::kAboutName, this);
    name->setObjectName("lblName");
    QFont big = name->font();
    big.setBold(true);
    // The name is 1.3 times the label's default point size, so a 10-point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    name->setFont(big);
    auto* version = new QLabel(texts::kVersionText, this);
    version->setObjectName("lblVersion");
    auto* os = new QLabel(OperatingSystemLine(), this);
    os->setObjectName("lblOS");
    auto* build = new QLabel(BuildLine(), this);
    build->setObjectName("lblBuild");
    auto* ok = new QPushButton(texts::kOk, this);
    ok->setObjectName("btnOk");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* lines = new QVBoxLayout;
    lines->addWidget(name);
    lines->addWidget(version);
    lines->addSpacing(8);
    lines->addWidget(os);
    lines->addWidget(build);
    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(lines, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Wide enough for the whole title beside the window buttons of the frame.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarExtra);
}

QString TfrmAbout::OsReleaseName(const QString& osRelease)
{
    QMap<QString, QString> fields;
    for (const QString& line : osRelease.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // An index of -1 means the line has no '=' and 0 means its key is empty; both are skipped,
        // as are comment lines.
        if (equals <= 0 || line.startsWith('#'))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // Strips one pair of matching outer quotes, single or double: "Example OS" becomes Example
        // OS. Mismatched quotes, as in "abc', are left as they are.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // A key given twice keeps the value of its last line.
        fields[line.left(equals).trimmed()] = value;
    }
    if (!fields.value("PRETTY_NAME").isEmpty())
        return fields.value("PRETTY_NAME");
    // Without PRETTY_NAME, NAME and VERSION are joined by a space. Trimming drops the space when
    // one of them is missing, and with both missing the result is empty.
    return QStringList{fields.value("NAME"), fields.value("VERSION")}.join(' ').trimmed();
}

QString TfrmAbout::OperatingSystemLine()
{
    // A file that cannot be opened, or that yields no name, falls through to the next path.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const QString name = OsReleaseName(QString::fromUtf8(file.readAll())); !name.isEmpty())
            return name;
    }
    return QSysInfo::prettyProductName();
}

QString TfrmAbout::BuildLine()
{
    const BuildInfo build = ThisBuild();
    // The build text's placeholders are filled in order with version, commit and date.
    return QString(texts::kBuildLine).arg(build.Version, build.Commit, build.Date);
}

}  // namespace qvs::app
