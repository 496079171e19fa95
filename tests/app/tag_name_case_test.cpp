// Tag names are upper case in every flavour's editor: a tag stored in lower case (a hand-edited kvr,
// a CSV import, a gateway) opens in edit mode in upper case, and what the editor shows is what OK
// stores, saves and checks against the other names.
#include "config/config_documents.h"
#include "config/df1_config_window.h"
#include "config/hostlink_config_window.h"
#include "config/modbus_config_window.h"
#include "main_window_fixture.h"
#include "widget_driving.h"

#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace qvs::app::testing {
namespace {

struct ModbusFlavour {
    using Window = TMDIModbusConfig;
    static constexpr DocumentKind Kind = DocumentKind::ModbusConfig;
    static constexpr const char* Editor = "frmModbusTags";
    static TModbusTagConfig Tag(const std::string& name)
    {
        TModbusTagConfig tag;
        tag.Name = name;
        tag.UnitId = 1;
        tag.Address = 17;
        tag.Kind = kKindInteger;
        return tag;
    }
};

struct HostlinkFlavour {
    using Window = TMDIHostlinkConfig;
    static constexpr DocumentKind Kind = DocumentKind::HostlinkConfig;
    static constexpr const char* Editor = "frmHostlinkTags";
    static THostlinkTagConfig Tag(const std::string& name)
    {
        THostlinkTagConfig tag;
        tag.Name = name;
        tag.Address = 5;
        tag.Kind = kKindInteger;
        return tag;
    }
};

struct DF1Flavour {
    using Window = TMDIDF1Config;
    static constexpr DocumentKind Kind = DocumentKind::DF1Config;
    static constexpr const char* Editor = "frmDF1Tags";
    static TDF1TagConfig Tag(const std::string& name)
    {
        TDF1TagConfig tag;
        tag.Name = name;
        tag.FileNumber = 1;
        tag.Kind = kKindInteger;
        return tag;
    }
};

template <class Flavour>
class TagNameCaseTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RegisterConfigDocuments(Registry, Prompts, *Window, Window->ConfigHistory());
        Doc = qobject_cast<typename Flavour::Window*>(Window->NewDocument(Flavour::Kind));
        ASSERT_NE(Doc, nullptr);
        Find<QTabWidget>(*Doc, "pgcConfig")->setCurrentIndex(2);  // the tag list
        Update();
    }

    // The editor as it opens on the lower-case tag: OK pressed on it unchanged.
    void ExpectOkOnTheEditor()
    {
        Prompts.ExpectDialog(Flavour::Editor, [](QDialog& dialog) {
            EXPECT_EQ(Find<QLineEdit>(dialog, "txtTagName")->text(), "ABC");
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }

    void EditTag(int row)
    {
        auto* tags = Find<QTreeWidget>(*Doc, "lstTags");
        tags->setCurrentItem(tags->topLevelItem(row));
        Update();
        ASSERT_TRUE(Enabled("ConfigurationEditTag"));
        Window->Action("ConfigurationEditTag")->trigger();
        Update();
    }

    typename Flavour::Window* Doc = nullptr;
};

using Flavours = ::testing::Types<ModbusFlavour, HostlinkFlavour, DF1Flavour>;
TYPED_TEST_SUITE(TagNameCaseTest, Flavours);

TYPED_TEST(TagNameCaseTest, EditModeStoresAndSavesTheNameItShows)
{
    this->Doc->Content().AddTagToList(TypeParam::Tag("abc"));
    this->ExpectOkOnTheEditor();
    this->EditTag(0);

    EXPECT_EQ(this->Doc->GetAllConfig().Tags[0].Name, "ABC");
    EXPECT_EQ(Find<QTreeWidget>(*this->Doc, "lstTags")->topLevelItem(0)->text(0), "ABC");

    QTemporaryDir folder;
    const QString path = folder.filePath("named.kvr");
    this->Prompts.ExpectFile(path);
    ASSERT_TRUE(this->Doc->SaveAs());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("ABC"));
    EXPECT_FALSE(saved.contains("abc"));
}

TYPED_TEST(TagNameCaseTest, TheDuplicateCheckComparesTheUpperCaseName)
{
    this->Doc->Content().AddTagToList(TypeParam::Tag("ABC"));
    this->Doc->Content().AddTagToList(TypeParam::Tag("abc"));
    this->ExpectOkOnTheEditor();
    this->Prompts.ExpectMessage(PromptKind::Error, "The Tag ABC already exists.");
    // The editor opens again on the entry; the user gives up.
    this->Prompts.ExpectDialog(TypeParam::Editor, [](QDialog& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtTagName")->text(), "ABC");
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    this->EditTag(1);

    EXPECT_EQ(Find<QTreeWidget>(*this->Doc, "lstTags")->topLevelItem(1)->text(0), "abc");
}

TYPED_TEST(TagNameCaseTest, ANameStoredInOtherLetterCaseIsADuplicate)
{
    this->Doc->Content().AddTagToList(TypeParam::Tag("abc"));
    this->Doc->Content().AddTagToList(TypeParam::Tag("XYZ"));
    // XYZ renamed "abc": the editor shows and stores ABC, the name the stored abc has.
    this->Prompts.ExpectDialog(TypeParam::Editor, [](QDialog& dialog) {
        Type(dialog, "txtTagName", "abc");
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtTagName")->text(), "ABC");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    this->Prompts.ExpectMessage(PromptKind::Error, "The Tag ABC already exists.");
    this->Prompts.ExpectDialog(TypeParam::Editor, [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    this->EditTag(1);

    EXPECT_EQ(Find<QTreeWidget>(*this->Doc, "lstTags")->topLevelItem(1)->text(0), "XYZ");
}

// A name goes into kvr files and to gateways, which take Latin-1 only: a character outside it is
// refused where it is typed, and the name keeps what it held.
TYPED_TEST(TagNameCaseTest, ACharacterOutsideLatin1IsRefusedWhereTyped)
{
    this->Doc->Content().AddTagToList(TypeParam::Tag("ABC"));
    this->Prompts.ExpectDialog(TypeParam::Editor, [this](QDialog& dialog) {
        auto* name = Find<QLineEdit>(dialog, "txtTagName");
        name->end(false);
        this->Prompts.ExpectMessage(PromptKind::Error,
                                    QString::fromUtf8("The character \"Ω\" cannot be sent to a Kavro gateway.\r\n"
                                                      "Passwords, user and host names may hold only single-byte "
                                                      "(Latin-1) characters."));
        TypeKeys(name, QString::fromUtf8("Ωé"));
        EXPECT_EQ(name->text(), QString::fromUtf8("ABCÉ"));
        Click(dialog, "btnOk");
        return dialog.result();
    });
    this->EditTag(0);

    EXPECT_EQ(Find<QTreeWidget>(*this->Doc, "lstTags")->topLevelItem(0)->text(0), QString::fromUtf8("ABCÉ"));
}

}  // namespace
}  // namespace qvs::app::testing
