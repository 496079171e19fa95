/*
 * Keeps the plant's gateways on the heap, so references returned by Add stay valid as more are
 * added, and measures plant time from construction.
 */
#include "plant_model.h"

namespace qvs::sim {

Plant::Plant() { m_clock.start(); }

Gateway* Plant::FindByMac(const std::string& mac)
{
    for (auto& gateway : m_gateways)
        if (gateway->Mac == mac)
            return gateway.get();
    return nullptr;
}

Gateway& Plant::Add(Gateway gateway)
{
    // Gives each tag one live state, matched by index, and rebuilds the name set from the tags'
    // NAME keys.
    gateway.Live.resize(gateway.Tags.size());
    gateway.TagNames.clear();
    for (const KeyMap& tag : gateway.Tags)
        if (const auto name = tag.find("NAME"); name != tag.end())
            gateway.TagNames.insert(name->second);
    m_gateways.push_back(std::make_unique<Gateway>(std::move(gateway)));
    return *m_gateways.back();
}

double Plant::Seconds() const
{
    return double(m_clock.elapsed()) / 1000.0;
}

}  // namespace qvs::sim
