// Tag lists as CSV: the RFC 4180 reading and writing, export and import per flavour, spreadsheet
// files, and imports that refuse rows.
#include "tag_csv.h"

#include "config_flavours.h"
#include "make_config_content.h"

#include <gtest/gtest.h>

namespace qvs {

void PrintTo(const TCsvRefusal& refusal, std::ostream* out) { *out << RefusalLine(refusal); }

namespace {

constexpr ConfigFlavour kFlavours[] = {ConfigFlavour::Modbus, ConfigFlavour::Hostlink, ConfigFlavour::DF1};

// A document of the flavour holding a digital input tag and a serial float tag with write limits,
// float alarm limits and a linear scale; the name of the first holds a comma and quotes.
std::unique_ptr<TConfigContent> Document(ConfigFlavour flavour, char decimal = '.')
{
    auto document = MakeConfigContent(flavour, decimal);
    document->New("x.kvr", "/folder");
    VisitContent(*document, [](auto& typed) {
        using Record = decltype(typed.GetAllConfig());
        using Tag = std::decay_t<decltype(Record{}.Tags[0])>;
        Tag input;
        input.Name = "IN0";
        input.Source = kSourceKavroInput;
        input.ReadOnly = true;
        input.BitPosition = 2;
        input.Kind = kKindDigital;
        input.AlarmEnable = true;
        input.AlarmMin.AsDigital = true;
        typed.AddTagToList(input);
        Tag level;
        level.Name = "LEVEL";
        level.Source = kSourceSerial;
        if constexpr (std::is_same_v<Tag, TModbusTagConfig>) {
            level.UnitId = 1;
            level.Address = 10;
            level.TagType = 4;  // Float
        } else if constexpr (std::is_same_v<Tag, THostlinkTagConfig>) {
            level.Address = 10;
            level.RegisterTable = 5;  // DM
            level.TagType = 3;        // Float
        } else {
            level.FileType = 5;  // Float (F)
            level.FileNumber = 8;
            level.WordNumber = 3;
            level.TagType = 3;  // Float
        }
        level.Kind = kKindFloat;
        level.WriteLimits = true;
        level.WriteMin.AsFloat = -1.5f;
        level.WriteMax.AsFloat = 250.25f;
        level.AlarmEnable = true;
        level.AlarmMin.AsFloat = 2.5f;
        level.AlarmMax.AsFloat = 200;
        level.Scale = kScaleLinear;
        level.FactorA = 0.5f;
        level.FactorB = 10;
        typed.AddTagToList(level);
    });
    document->SetSaved(true);
    return document;
}

TEST(ReadCsv, QuotesSeparatorsLineBreaksAndByteOrderMark)
{
    const TCsvText csv = ReadCsv("\xEF\xBB\xBF" "a;b;c\r\n\"x;1\";\"say \"\"hi\"\"\";\"two\nlines\"\r\n\r\n1,5;;\n");
    ASSERT_TRUE(csv.Error.empty());
    EXPECT_EQ(csv.Separator, ';');
    ASSERT_EQ(csv.Records.size(), 3u);
    EXPECT_EQ(csv.Records[0].Fields, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(csv.Records[1].Line, 2);
    EXPECT_EQ(csv.Records[1].Fields, (std::vector<std::string>{"x;1", "say \"hi\"", "two\nlines"}));
    EXPECT_EQ(csv.Records[2].Line, 5);  // after a record over two lines and an empty line
    EXPECT_EQ(csv.Records[2].Fields, (std::vector<std::string>{"1,5", "", ""}));

    const TCsvText open = ReadCsv("a,b\n1,\"never closed\n2,3\n");
    EXPECT_EQ(open.Error, "A quoted field is not closed.");
    EXPECT_EQ(open.ErrorLine, 2);
    EXPECT_EQ(ReadCsv("a,b\n\"x\"y,2\n").ErrorLine, 2);
}

TEST(CsvRecordText, QuotesOnlyWhereNeededAndReadsBack)
{
    const std::vector<std::string> fields{"plain", "a,b", "say \"hi\"", "two\r\nlines", " lead", "1.5", ""};
    const std::string text = CsvRecordText(fields, ',');
    EXPECT_EQ(text, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\" lead\",1.5,\r\n");
    EXPECT_EQ(CsvRecordText({"a,b", "1,5"}, ';'), "a,b;1,5\r\n");
    const TCsvText back = ReadCsv(text);
    ASSERT_EQ(back.Records.size(), 1u);
    EXPECT_EQ(back.Records[0].Fields, fields);
}

TEST(TagCsv, HeaderIsTheGridsColumnsThenTheHiddenCells)
{
    auto modbus = MakeConfigContent(ConfigFlavour::Modbus, '.');
    const auto header = TagCsvHeader(modbus->Rules());
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header.front(), "Name");
    EXPECT_EQ(header[17], "B");
    EXPECT_EQ(header[18], "TRAP");
    EXPECT_EQ(header[19], "KIND");
    EXPECT_EQ(TagCsvHeader(MakeConfigContent(ConfigFlavour::DF1, '.')->Rules()).back(), "KIND");
}

TEST(TagCsv, ExportThenImportGivesAnEqualDocumentPerFlavourAndSeparator)
{
    for (ConfigFlavour flavour : kFlavours) {
        for (char decimal : {'.', ','}) {
            for (char separator : {',', ';'}) {
                SCOPED_TRACE(std::string(1, decimal) + separator + std::to_string(static_cast<int>(flavour)));
                auto source = Document(flavour, decimal);
                for (int i = 0; i < source->GetTagCount(); ++i) ASSERT_FALSE(TagRefusal(*source, i));
                const std::string csv = TagsCsvText(*source, {separator, true});
                EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");

                auto target = MakeConfigContent(flavour, decimal);
                target->New("y.kvr", "/folder");
                EXPECT_TRUE(ImportTagsCsv(*target, csv, TagImportMode::Replace).empty());
                EXPECT_EQ(target->Rows(), source->Rows());
                EXPECT_EQ(GetAllConfigOf(*target), GetAllConfigOf(*source));
                EXPECT_FALSE(target->Saved());
            }
        }
    }
}

TEST(TagCsv, SpreadsheetFileWithBomSemicolonsCommaDecimalsAndNoHiddenColumns)
{
    // As a spreadsheet in a comma-decimal locale saves it: BOM, ';', "1,5", padded empty fields,
    // a trailing empty row, columns in another letter case.
    const std::string csv =
        "\xEF\xBB\xBF"
        "name;Source;Unit ID;Address;Type;32 Bit;Bit Pos;Read Only;Limits;Min;Max;Alarm;Low;High;Email;Scale;A;B;;\r\n"
        "FLOW;Modbus Serial;3;40012;Float;No;0;No;Yes;-1,5;250,25;No;0;0;No;Linear (Ax+B);0,5;10;;\r\n"
        "RUN;Kavro Output;0;00000;Single bit;No;1;No;No;0;0;Yes;1;0;Yes;None;0;0;;\r\n"
        ";;;;;;;;;;;;;;;;;;;\r\n";
    auto document = MakeConfigContent(ConfigFlavour::Modbus, '.');
    document->New("x.kvr", "/folder");
    const auto refusals = ImportTagsCsv(*document, csv, TagImportMode::Replace);
    EXPECT_EQ(refusals, std::vector<TCsvRefusal>{});
    ASSERT_EQ(document->GetTagCount(), 2);
    const TKavroConfig record = GetAllConfigOf(*document);
    const auto& config = std::get<TModbusKavroConfig>(record);
    const TModbusTagConfig& flow = config.Tags[0];
    EXPECT_EQ(flow.Name, "FLOW");
    EXPECT_EQ(flow.UnitId, 3);
    EXPECT_EQ(flow.Address, 12);
    EXPECT_EQ(flow.RegisterTable, 0);
    EXPECT_EQ(flow.Kind, kKindFloat);
    EXPECT_FLOAT_EQ(flow.WriteMin.AsFloat, -1.5f);
    EXPECT_FLOAT_EQ(flow.WriteMax.AsFloat, 250.25f);
    EXPECT_FLOAT_EQ(flow.FactorA, 0.5f);
    const TModbusTagConfig& run = config.Tags[1];
    EXPECT_EQ(run.Kind, kKindDigital);
    EXPECT_TRUE(run.AlarmEnable);
    EXPECT_TRUE(run.AlarmMin.AsDigital);
    EXPECT_EQ(document->Rows()[0].Cells[9], "250.25");  // the document's own decimal separator
}

TEST(TagCsv, RefusedRowsAreListedWithTheirLinesAndNothingChanges)
{
    auto document = Document(ConfigFlavour::Modbus);
    const auto before = document->Rows();
    std::string csv = CsvRecordText(TagCsvHeader(document->Rules()), ',');
    csv += "OK,Kavro Input,0,00000,Single bit,No,1,Yes,No,0,0,No,0,0,No,None,0,0,No,0\r\n";
    // Line 2 is fine; line 3: a row the editor refuses (no unit id for a serial tag); line 4: a
    // number cell that does not convert; line 5: a name the document has; lines 6-7: a quoted
    // name over two lines, fine; line 8: a row with too few fields.
    csv += "BAD,Modbus Serial,0,40001,Unsigned int,No,0,No,No,0,0,No,0,0,No,None,0,0,No,1\r\n";
    csv += "NUM,Kavro Input,0,00000,Single bit,No,x,Yes,No,0,0,No,0,0,No,None,0,0,No,0\r\n";
    csv += "IN0,Kavro Input,0,00000,Single bit,No,1,Yes,No,0,0,No,0,0,No,None,0,0,No,0\r\n";
    csv += "\"TWO\nLINES\",Kavro Input,0,00000,Single bit,No,1,Yes,No,0,0,No,0,0,No,None,0,0,No,0\r\n";
    csv += "SHORT,Kavro Input\r\n";
    const auto refusals = ImportTagsCsv(*document, csv, TagImportMode::Append);
    EXPECT_EQ(refusals, (std::vector<TCsvRefusal>{
                            {3, "Unit ID must be between 1 and 255."},
                            {4, "'x' is not a valid integer value"},
                            {5, "The Tag IN0 already exists."},
                            {8, "The row has 2 fields; the header has 20."}}));
    EXPECT_EQ(RefusalLine(refusals.at(2)), "Line 5: The Tag IN0 already exists.");
    EXPECT_EQ(document->Rows(), before);
    EXPECT_TRUE(document->Saved());
}

// Names compare in upper case, as the tag editor shows them: a row naming a tag the document holds,
// or an earlier row holds, in other letter case is refused, in every flavour.
TEST(TagCsv, ANameInOtherLetterCaseIsADuplicate)
{
    auto renamed = [](std::string csv, const std::string& from, const std::string& to) {
        const std::size_t at = csv.find("\n" + from + ",");
        EXPECT_NE(at, std::string::npos) << from;
        return csv.replace(at + 1, from.size(), to);
    };
    for (ConfigFlavour flavour : kFlavours) {
        SCOPED_TRACE(static_cast<int>(flavour));
        auto document = Document(flavour);
        const auto before = document->Rows();
        const std::string csv = TagsCsvText(*document);
        EXPECT_EQ(ImportTagsCsv(*document, renamed(renamed(csv, "IN0", "in0"), "LEVEL", "Level"), TagImportMode::Append),
                  (std::vector<TCsvRefusal>{{2, "The Tag in0 already exists."}, {3, "The Tag Level already exists."}}));
        EXPECT_EQ(ImportTagsCsv(*document, renamed(renamed(csv, "IN0", "caf\xe9"), "LEVEL", "CAF\xc9"),
                                TagImportMode::Replace),
                  (std::vector<TCsvRefusal>{{3, "The Tag CAF\xc9 already exists."}}))
            << "Latin-1 letters too";
        EXPECT_EQ(document->Rows(), before);
    }
}

// A document's names are Latin-1 bytes; the CSV file is UTF-8, as its byte order mark says and as
// spreadsheets write it. Export and import agree: "É" leaves as C3 89 and comes back as C9; a
// spreadsheet's UTF-8 name is stored as Latin-1; a character outside Latin-1 is refused with its
// line; a file that is no UTF-8 at all (an older export) is read as Latin-1.
std::string SecondName(const TConfigContent& content)
{
    return std::visit([](const auto& config) { return std::string(config.Tags[1].Name); }, GetAllConfigOf(content));
}

TEST(TagCsv, NamesAreUtf8InTheFileAndLatin1InTheDocument)
{
    for (ConfigFlavour flavour : kFlavours) {
        SCOPED_TRACE(static_cast<int>(flavour));
        auto source = Document(flavour);
        const std::string latin1Csv = TagsCsvText(*source);
        const std::size_t at = latin1Csv.find("\nLEVEL,");
        ASSERT_NE(at, std::string::npos);
        auto withName = [&](const std::string& name) { return std::string(latin1Csv).replace(at + 1, 5, name); };

        ASSERT_TRUE(ImportTagsCsv(*source, withName("CAF\xC9"), TagImportMode::Replace).empty());
        ASSERT_EQ(SecondName(*source), "CAF\xC9") << "a text that is no UTF-8 is Latin-1";
        const std::string csv = TagsCsvText(*source);
        EXPECT_NE(csv.find("\nCAF\xC3\x89,"), std::string::npos) << "written as UTF-8";
        EXPECT_EQ(csv.find("\xC9,"), std::string::npos);

        auto target = MakeConfigContent(flavour, '.');
        target->New("y.kvr", "/folder");
        ASSERT_TRUE(ImportTagsCsv(*target, csv, TagImportMode::Replace).empty());
        EXPECT_EQ(GetAllConfigOf(*target), GetAllConfigOf(*source)) << "the round trip keeps the byte";

        ASSERT_TRUE(ImportTagsCsv(*target, withName("CAF\xC3\x89S"), TagImportMode::Replace).empty());
        EXPECT_EQ(SecondName(*target), "CAF\xC9S") << "a spreadsheet's UTF-8";

        const auto before = target->Rows();
        EXPECT_EQ(ImportTagsCsv(*target, withName("EUR\xE2\x82\xAC"), TagImportMode::Replace),
                  (std::vector<TCsvRefusal>{{3, "The character \"\xE2\x82\xAC\" cannot be sent to a Kavro gateway.\r\n"
                                                "Passwords, user and host names may hold only single-byte (Latin-1) "
                                                "characters."}}));
        EXPECT_EQ(target->Rows(), before);
    }
}

TEST(TagCsv, HeaderProblemsAndTheTagLimit)
{
    auto document = Document(ConfigFlavour::DF1);
    const auto before = document->Rows();
    EXPECT_EQ(ImportTagsCsv(*document, "", TagImportMode::Replace),
              (std::vector<TCsvRefusal>{{1, "The file has no header row."}}));
    const auto header = ImportTagsCsv(*document, "Name,Colour,Source\r\n", TagImportMode::Replace);
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header[0], (TCsvRefusal{1, "Unknown column \"Colour\"."}));
    EXPECT_EQ(header[1], (TCsvRefusal{1, "The column \"File Type\" is missing."}));

    // 127 more tags fit beside the two of the document only up to 128: the last row is refused.
    std::string csv = CsvRecordText(TagCsvHeader(document->Rules()), ',');
    for (int i = 0; i < 127; ++i)
        csv += "T" + std::to_string(i) +
               ",Kavro Input,Input (I),0,0,Single bit,1,Yes,No,0,0,No,0,0,No,None,0,0,0\r\n";
    const auto full = ImportTagsCsv(*document, csv, TagImportMode::Append);
    EXPECT_EQ(full, (std::vector<TCsvRefusal>{{128, "Cannot add more than 128 Tags."}}));
    EXPECT_EQ(document->Rows(), before);
    EXPECT_TRUE(ImportTagsCsv(*document, csv, TagImportMode::Replace).empty());
    EXPECT_EQ(document->GetTagCount(), 127);
}

}  // namespace
}  // namespace qvs
