#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qvs::app {

// The file viewer of the web-site document: one file's content as text lines, read-only.
class TfrmFileViewer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFileViewer(QWidget* parent = nullptr);
    // Loads the file at `path` and captions the viewer with `name`.
    void ShowFile(const QString& path, const QString& name);

    // Bytes as the viewer shows them: UTF-8 when they are valid UTF-8, else one character per
    // byte; control characters other than tab and line ends as dots, so binary content shows too.
    static QString Displayed(const QByteArray& bytes);

private:
    QPlainTextEdit* m_text;
};

}  // namespace qvs::app
