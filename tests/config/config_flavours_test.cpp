// Opening a kvr file of any flavour, the record variant, the tag editor of a row's flavour and
// the send preparation.
#include "config_flavours.h"

#include "make_config_content.h"
#include "send_preparation.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <variant>

namespace qvs {
namespace {

// Tests for the flavour-dispatching layer over configuration documents: reopening a saved kvr as
// the class of its own flavour, accepting a whole-config record only of the content's flavour,
// routing each tag row to its flavour's editor, and preparing a send record for a given firmware.
// AuthDocument builds the shared fixture: email with an authenticated relay and one tag. The open
// and send tests build their documents from it. Loops over flavours use SCOPED_TRACE so a failure
// names the flavour by its integer value.
constexpr ConfigFlavour kFlavours[] = {ConfigFlavour::Modbus, ConfigFlavour::Hostlink, ConfigFlavour::DF1};

// A document with authentication on and one tag of the flavour.
std::unique_ptr<TConfigContent> AuthDocument(ConfigFlavour flavour)
{
    // The '.' is the decimal separator the content reads with; the last test relies on a comma
    // then being refused.
    auto document = MakeConfigContent(flavour, '.');
    document->New("x.kvr", "/folder");
    document->SetEmailEnable(true);
    document->SetServer("smtp.plant");
    document->SetSender("kavro@plant");
    // Authentication with a confirmation equal to the password, so the fixture passes the checks;
    // one test breaks it by changing the confirmation.
    document->SetAuth(true);
    document->SetUser("tech");
    document->SetPassword("pw");
    document->SetConfirmation("pw");
    // VisitContent hands the lambda the concrete content, so one generic lambda builds a tag of
    // the right type for every flavour.
    VisitContent(*document, [](auto& typed) {
        using Record = decltype(typed.GetAllConfig());
        // The tag type is taken from the element type of the record's Tags; the expression is
        // unevaluated, so indexing an empty default record reads nothing, and decay strips the
        // reference.
        std::decay_t<decltype(Record{}.Tags[0])> tag;
        tag.Name = "IN0";
        tag.Source = kSourceKavroInput;
        tag.ReadOnly = true;
        tag.BitPosition = 2;
        typed.AddTagToList(tag);
    });
    return document;
}

TEST(OpenConfigFile, OpensEachFlavourAsItsOwnClassAndRefusesOtherFiles)
{
    test::TempFolder folder;
    for (ConfigFlavour flavour : kFlavours) {
        SCOPED_TRACE(static_cast<int>(flavour));
        auto document = AuthDocument(flavour);
        // A distinct file name per flavour, so each save lands in its own file.
        const std::string path = folder.File("f" + std::to_string(static_cast<int>(flavour)) + ".kvr");
        // Invalid set means the document's checks refused the save, so nothing was written to
        // reopen.
        ASSERT_FALSE(document->SaveAs(path).Invalid);
        const auto opened = OpenConfigFile(path, '.');
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->Flavour(), flavour);
        EXPECT_TRUE(opened->Saved());
        EXPECT_EQ(opened->FileName(), path);
        EXPECT_EQ(opened->GetTagCount(), 1);
        // Round trip: the record read back from disk must equal the record of the document that
        // wrote it.
        EXPECT_EQ(GetAllConfigOf(*opened), GetAllConfigOf(*document));
        EXPECT_EQ(FlavourOf(GetAllConfigOf(*opened)), flavour);
    }
    // A file with a well-formed header but an unknown FILETYPE is refused, as are a missing file
    // and a folder path.
    test::WriteBytes(folder.File("notes.kvr"), "[GENERAL]\r\nFILETYPE=XX\r\nFILEVERSION=1.0\r\n");
    EXPECT_FALSE(OpenConfigFile(folder.File("notes.kvr"), '.'));
    EXPECT_FALSE(OpenConfigFile(folder.File("missing.kvr"), '.'));
    EXPECT_FALSE(OpenConfigFile(folder.Path().string(), '.'));
}

TEST(KavroConfig, SetAllConfigTakesOnlyARecordOfTheContentsFlavour)
{
    auto hostlink = MakeConfigContent(ConfigFlavour::Hostlink, '.');
    hostlink->New("x", "/");
    // ClearedKavroConfig returns a variant holding the given flavour's record; std::get then
    // reaches it by type.
    TKavroConfig record = ClearedKavroConfig(ConfigFlavour::Modbus);
    std::get<TModbusKavroConfig>(record).ScanTime = 500;
    // A Modbus record offered to Hostlink content is refused, and the content stays saved, so
    // nothing was changed.
    EXPECT_FALSE(SetAllConfigOf(*hostlink, record));
    EXPECT_TRUE(hostlink->Saved());
    record = ClearedKavroConfig(ConfigFlavour::Hostlink);
    std::get<THostlinkKavroConfig>(record).ScanTime = 500;
    EXPECT_TRUE(SetAllConfigOf(*hostlink, record));
    EXPECT_EQ(hostlink->SerialPort().ScanTime, 500);
}

TEST(TagRefusal, EachRowIsCheckedByTheEditorOfItsFlavour)
{
    // A unit 100 is fine for Modbus and refused by the Hostlink editor; a DF1 input file must
    // be file 1.
    auto modbus = MakeConfigContent(ConfigFlavour::Modbus, '.');
    TModbusTagConfig m;
    m.Name = "M";
    m.UnitId = 100;
    m.Address = 1;
    m.Kind = kKindInteger;
    static_cast<TModbusConfigContent&>(*modbus).AddTagToList(m);
    EXPECT_FALSE(TagRefusal(*modbus, 0));
    // A row index past the end yields no refusal rather than an error.
    EXPECT_FALSE(TagRefusal(*modbus, 5)) << "a row outside the list";

    auto hostlink = MakeConfigContent(ConfigFlavour::Hostlink, '.');
    THostlinkTagConfig h;
    h.Name = "H";
    h.UnitId = 100;
    h.Kind = kKindInteger;
    static_cast<THostlinkConfigContent&>(*hostlink).AddTagToList(h);
    ASSERT_TRUE(TagRefusal(*hostlink, 0));
    EXPECT_EQ(TagRefusal(*hostlink, 0)->Message, "Unit ID must be between 0 and 99.");

    auto df1 = MakeConfigContent(ConfigFlavour::DF1, '.');
    TDF1TagConfig d;
    d.Name = "D";
    d.FileType = 0;
    d.FileNumber = 7;
    d.Kind = kKindInteger;
    static_cast<TDF1ConfigContent&>(*df1).AddTagToList(d);
    ASSERT_TRUE(TagRefusal(*df1, 0));
    EXPECT_EQ(TagRefusal(*df1, 0)->Message, "File Number for Tags of File Type \"Input (I)\" must be \"1\"");
}

TEST(PrepareSend, OnlyAModbusGatewayBefore206LosesTheAuthenticatedRelay)
{
    // withAuth is the expected result: whether the prepared record keeps the relay credentials.
    struct Case {
        ConfigFlavour flavour;
        const char* firmware;
        bool withAuth;
    };
    const Case cases[] = {
        {ConfigFlavour::Modbus, "2.0.5", false}, {ConfigFlavour::Modbus, "2.0.6", true},
        {ConfigFlavour::Hostlink, "2.0.5", true}, {ConfigFlavour::DF1, "1.0.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " flavour " + std::to_string(static_cast<int>(c.flavour)));
        const auto document = AuthDocument(c.flavour);
        const TSendPreparation preparation = PrepareSend(*document, c.firmware);
        ASSERT_TRUE(preparation.Ready());
        EXPECT_FALSE(preparation.Refused);
        // Only the Modbus case at 2.0.5 drops authentication; it then names the feature, and the
        // record carries Auth false with empty user and password.
        EXPECT_EQ(preparation.UnsupportedFeature, c.withAuth ? "" : "SMTP relay not authenticated");
        EXPECT_EQ(FlavourOf(*preparation.Config), c.flavour);
        // Email and TagCount exist on every flavour's record, so a generic visitor reads them from
        // whichever alternative is held.
        const TEmailConfig email = std::visit([](const auto& r) { return r.Email; }, *preparation.Config);
        EXPECT_EQ(email.Auth, c.withAuth);
        EXPECT_EQ(email.User, c.withAuth ? "tech" : "");
        EXPECT_EQ(email.Password, c.withAuth ? "pw" : "");
        EXPECT_EQ(std::visit([](const auto& r) { return r.TagCount; }, *preparation.Config), 1);
    }
}

TEST(PrepareSend, ARefusedOrUnreadableConfigurationGivesNoRecord)
{
    auto document = AuthDocument(ConfigFlavour::Modbus);
    // A mismatched confirmation is refused, and UnsupportedFeature stays empty even on Modbus
    // 2.0.5, where the relay would otherwise be reported.
    document->SetConfirmation("other");
    TSendPreparation preparation = PrepareSend(*document, "2.0.5");
    EXPECT_FALSE(preparation.Ready());
    ASSERT_TRUE(preparation.Refused);
    EXPECT_EQ(preparation.Refused->Message, "Passwords do not match");
    EXPECT_EQ(preparation.UnsupportedFeature, "");

    document->SetConfirmation("pw");
    // A firmware string that is not a version gives a conversion error instead of a record.
    preparation = PrepareSend(*document, "two");
    EXPECT_FALSE(preparation.Ready());
    ASSERT_TRUE(preparation.ConversionError);
    EXPECT_EQ(preparation.UnsupportedFeature, "");

    // A Hostlink float limit written with the other separator passes the document's checks and
    // fails only when the record is gathered.
    test::TempFolder folder;
    const std::string path = folder.File("h.kvr");
    // WRMIN is written as "0,5" while the file is opened with '.' as separator.
    test::WriteBytes(path,
                     "[GENERAL]\r\nFILETYPE=HL\r\nFILEVERSION=1.0\r\n[TAG0]\r\nNAME=F\r\nSOURCE=Hostlink Serial\r\n"
                     "UNITID=0\r\nREGTABLE=DM\r\nADDRESS=1\r\nTYPE=Float\r\nBITPOS=0\r\nREADONLY=No\r\nLIMITS=Yes\r\n"
                     "WRMIN=0,5\r\nWRMAX=2\r\nALARM=No\r\nALMIN=0\r\nALMAX=0\r\nEMAIL=No\r\nSCALE=None\r\n"
                     "FACTORA=0\r\nFACTORB=0\r\nKIND=2\r\n");
    const auto opened = OpenConfigFile(path, '.');
    ASSERT_TRUE(opened);
    preparation = PrepareSend(*opened, "2.0.0");
    EXPECT_FALSE(preparation.Ready());
    // value_or("") keeps the comparison defined when no error is present.
    EXPECT_EQ(preparation.ConversionError.value_or(""), "'0,5' is not a valid floating point value");
}

}  // namespace
}  // namespace qvs
