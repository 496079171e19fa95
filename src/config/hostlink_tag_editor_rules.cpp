/*
 * Supplies the Hostlink address part of the shared choice tag editor. The unit, memory area and
 * address fields are enabled together with the serial flag, shown as decimal text, checked, then
 * read into the tag.
 */
#include "hostlink_tag_editor_rules.h"

#include "tag_editor_texts.h"

namespace qvs {

namespace {

using tag_checks::Fail;
constexpr TagEditorPage kConfiguration = TagEditorPage::Configuration;

}  // namespace

void THostlinkTagTraits::EnableAddress(Enables& en, bool serial) { en.UnitId = en.Area = en.Address = serial; }

void THostlinkTagTraits::ShowAddress(const Tag& tag, Fields& f)
{
    f.UnitId = std::to_string(tag.UnitId);
    f.Area = tag.RegisterTable;
    f.Address = std::to_string(tag.Address);
}

std::optional<TTagEditorFailure> THostlinkTagTraits::AddressChecks(const Fields& f)
{
    // Checks run in a fixed order, and the first failure is returned with the Configuration page
    // and the control it concerns. The order is: unit missing, unit outside 0..99, single-bit
    // type, then a non-integer address.
    const auto unitId = tag_checks::IntegerOf(f.UnitId);
    if (!unitId) return Fail(config_texts::kHostlinkUnitIdMustBeProvided, kConfiguration, "txtUnitID");
    if (*unitId < 0 || *unitId > 99) return Fail(config_texts::kHostlinkUnitIdRange, kConfiguration, "txtUnitID");
    if (f.Type == kTypeSingleBit) return Fail(config_texts::kHostlinkSerialNotSingleBit, kConfiguration, "cboType");
    if (!tag_checks::IsIntegerText(f.Address))
        return Fail(config_texts::kAddressMustBeProvided, kConfiguration, "txtAddress");
    return std::nullopt;
}

void THostlinkTagTraits::ReadAddress(const Fields& f, TEntryReader& reader, Tag& tag)
{
    tag.UnitId = reader.Integer(f.UnitId, kConfiguration, "txtUnitID");
    // The area's list position is stored directly as the register table code.
    tag.RegisterTable = static_cast<uint8_t>(f.Area);
    tag.Address = reader.Integer(f.Address, kConfiguration, "txtAddress");
}

}  // namespace qvs
