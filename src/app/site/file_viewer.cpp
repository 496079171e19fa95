/*
 * Shows one file's content in a read-only dialog, in a fixed-width font without wrapping. ShowFile
 * reads the whole file and passes its bytes through Displayed, which chooses UTF-8 or one
 * character per byte and replaces control characters.
 */
#include "site/file_viewer.h"

#include "site/site_window_texts.h"
#include "site_texts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace qvs::app {

TfrmFileViewer::TfrmFileViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileViewer"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memFile"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* close = new QPushButton(QString::fromUtf8(texts::site_window::kClose), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    resize(640, 480);
}

void TfrmFileViewer::ShowFile(const QString& path, const QString& name)
{
    // Every "%s" in the caption text is replaced with the file name.
    setWindowTitle(QString::fromUtf8(site_texts::kFileViewerCaption).replace("%s", name));
    QFile file(path);
    // A file that cannot be opened shows as empty text, with no message.
    m_text->setPlainText(file.open(QIODevice::ReadOnly) ? Displayed(file.readAll()) : QString());
}

QString TfrmFileViewer::Displayed(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Stateless decoding reports invalid UTF-8 through hasError, and the whole text then falls
    // back to Latin-1.
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r') c = QLatin1Char('.');
    return text;
}

}  // namespace qvs::app
