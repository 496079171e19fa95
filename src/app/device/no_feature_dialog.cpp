/*
 * Builds the notice that the connected gateway lacks a feature: a fixed explanation above a bold
 * label, which SetFeature fills with the missing feature's name before the notice is shown.
 */
#include "device/no_feature_dialog.h"

#include "common/app_texts.h"
#include "common/notice_layout.h"

#include <QLabel>

namespace qvs::app {

TfrmNoFeature::TfrmNoFeature(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmNoFeature");
    setWindowTitle(texts::kNoFeatureCaption);
    auto* text = new QLabel(texts::kNoFeatureText, this);
    text->setObjectName("lblText");
    text->setWordWrap(true);
    m_feature = new QLabel(this);
    m_feature->setObjectName("lblFeature");
    // The bold font is a copy of the label's own font, so the feature name keeps the dialog's font
    // family and size.
    QFont bold = m_feature->font();
    bold.setBold(true);
    m_feature->setFont(bold);
    LayOutNotice(*this, QStyle::SP_MessageBoxInformation, {text, m_feature});
}

void TfrmNoFeature::SetFeature(const QString& feature)
{
    m_feature->setText(feature);
}

}  // namespace qvs::app
