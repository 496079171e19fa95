#include "common/document_registry.h"

#include "common/app_texts.h"

namespace qvs::app {

TMDIChild* DocumentRegistry::Create(DocumentKind kind, IPrompts& prompts) const
{
    const auto found = m_factories.find(kind);
    return found == m_factories.end() ? nullptr : found->second(prompts);
}

std::optional<DocumentKind> DocumentRegistry::Recognise(const QString& path) const
{
    const auto recognised = [&](DocumentKind kind) {
        const auto found = m_recognisers.find(kind);
        return found != m_recognisers.end() && found->second(path);
    };
    for (const auto& [kind, caption] : AllKinds())
        if (recognised(kind))
            return kind;
    // Made from the Tools menu, not offered by New File.
    if (recognised(DocumentKind::Watch))
        return DocumentKind::Watch;
    return std::nullopt;
}

const std::vector<std::pair<DocumentKind, QString>>& DocumentRegistry::AllKinds()
{
    static const std::vector<std::pair<DocumentKind, QString>> kinds = {
        {DocumentKind::ModbusConfig, texts::kKindModbus},
        {DocumentKind::HostlinkConfig, texts::kKindHostlink},
        {DocumentKind::DF1Config, texts::kKindDF1},
        {DocumentKind::Site, texts::kKindSite},
    };
    return kinds;
}

std::vector<std::pair<DocumentKind, QString>> DocumentRegistry::OfferedKinds() const
{
    std::vector<std::pair<DocumentKind, QString>> offered;
    for (const auto& entry : AllKinds())
        if (HasWindow(entry.first))
            offered.push_back(entry);
    return offered;
}

}  // namespace qvs::app
