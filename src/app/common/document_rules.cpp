#include "common/document_rules.h"

namespace qvs::app {

bool IsConfigurationKind(DocumentKind kind)
{
    return kind == DocumentKind::ModbusConfig || kind == DocumentKind::HostlinkConfig || kind == DocumentKind::DF1Config;
}

DocumentKind ConfigurationKindOfFlavour(int flavour)
{
    switch (flavour) {
    case 1: return DocumentKind::HostlinkConfig;
    case 2: return DocumentKind::DF1Config;
    default: return DocumentKind::ModbusConfig;
    }
}

bool KindMatchesFlavour(DocumentKind kind, int flavour)
{
    return (kind == DocumentKind::ModbusConfig && flavour == 0) ||
           (kind == DocumentKind::HostlinkConfig && flavour == 1) ||
           (kind == DocumentKind::DF1Config && flavour == 2);
}

QString MarkCaption(const QString& caption, bool saved)
{
    if (saved && caption.endsWith('*'))
        return caption.left(caption.size() - 1);
    if (!saved && !caption.endsWith('*'))
        return caption + '*';
    return caption;
}

QString SavePromptName(const QString& fileName, bool hasFile)
{
    if (hasFile)
        return fileName;
    const int slash = qMax(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    return fileName.mid(slash + 1);
}

}  // namespace qvs::app
