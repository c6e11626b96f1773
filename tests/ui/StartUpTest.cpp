// Start-up: the first start on a clean machine, later starts, remembered entries, and the starts
// that meet a missing template or a damaged working database.
#include "tests/ui/UiFixture.h"

#include "app/Dialogs.h"
#include "app/IsInstalled.h"
#include "app/Paths.h"
#include "app/Settings.h"

#include "store/Connection.h"
#include "store/Employees.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

using testing_support::fileBytes;

class StartUpTest : public UiTest {};

namespace {

QString workingDatabase(const testing_support::TestEnvironment& env)
{
    return env.dataHome() + "/Tarrowby/Rostelle Software/dbData.sqlite";
}

}  // namespace

TEST_F(StartUpTest, FirstStartOnACleanMachine)
{
    start();
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join("\n"));
    EXPECT_TRUE(QFileInfo(env.dataHome() + "/Tarrowby").isDir());
    EXPECT_TRUE(QFileInfo(env.dataHome() + "/Tarrowby/Rostelle Software").isDir());
    ASSERT_TRUE(QFileInfo(workingDatabase(env)).isFile());
    EXPECT_TRUE(QFileInfo(workingDatabase(env)).isWritable());
    EXPECT_TRUE(store::sharedIsOpen());

    // A copy of the template, whose schema the store's tests hold.
    EXPECT_EQ(fileBytes(workingDatabase(env)), fileBytes(app::paths::templateDatabase()));

    EXPECT_EQ(form->windowTitle(), "Rostelle Software");
    EXPECT_EQ(app::applicationTitle(), "Rostelle");
    EXPECT_EQ(list("cboName")->count(), 0);
    EXPECT_EQ(child<QTreeWidget>("ListView1")->topLevelItemCount(), 0);
    EXPECT_TRUE(child<QRadioButton>("Option3")->isChecked());
    ASSERT_EQ(list("cboTimeIn")->count(), 24);
    EXPECT_EQ(list("cboTimeOut")->count(), 24);
    EXPECT_EQ(list("cboTimeIn")->itemText(0), "12:00:00 AM");
    EXPECT_EQ(list("cboTimeIn")->itemText(12), "12:00:00 PM");
    EXPECT_EQ(list("cboTimeIn")->itemText(23), "11:00:00 PM");
    EXPECT_EQ(list("cboTimeIn")->currentIndex(), -1);

    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(child<QLineEdit>("txtForAWeek")->text(), today);
    EXPECT_EQ(app::Settings::stored(app::Settings::kForAWeek).value_or("<absent>"), today);
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(StartUpTest, ShiftListColumns)
{
    start();
    auto* view = child<QTreeWidget>("ListView1");
    ASSERT_EQ(view->columnCount(), 4);
    const QTreeWidgetItem* header = view->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2), header->text(3)}),
              QStringList({"id", "Time In", "Time Out", "Employee"}));
    EXPECT_LE(view->columnWidth(0), 1);
    EXPECT_EQ(view->columnWidth(1), 167);
    EXPECT_EQ(view->columnWidth(3), 267);
}

TEST_F(StartUpTest, ALaterStartLeavesTheDatabaseUntouched)
{
    start();
    addEmployee("Ada", "Cook");
    quit();
    const QString path = workingDatabase(env);
    const QByteArray before = fileBytes(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    start();
    EXPECT_EQ(list("cboName")->count(), 1);
    quit();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

TEST_F(StartUpTest, TheRememberedEmployeeIsSelectedWhenStillInRange)
{
    start();
    addEmployee("Ada", "Cook");
    addEmployee("Bea", "Waiter");
    addEmployee("Cy", "Porter");
    quit();

    app::Settings::store(app::Settings::kEmployeeIndex, "5");
    start();
    EXPECT_EQ(list("cboName")->currentIndex(), 0);
    EXPECT_EQ(app::Settings::stored(app::Settings::kEmployeeIndex).value_or(""), "0");
    quit();

    app::Settings::store(app::Settings::kEmployeeIndex, "2");
    start();
    EXPECT_EQ(list("cboName")->currentText(), "Cy");
}

TEST_F(StartUpTest, TheRememberedOptionsChooseTheInterval)
{
    app::Settings::setIntervalOptions(false, true, false);
    start();
    EXPECT_TRUE(child<QRadioButton>("Option4")->isChecked());
    ASSERT_EQ(list("cboTimeIn")->count(), 48);
    EXPECT_EQ(list("cboTimeIn")->itemText(1), "12:30:00 AM");
    EXPECT_EQ(list("cboTimeOut")->itemText(47), "11:30:00 PM");
    quit();

    // Two marked, which only a hand-edited file does. The options are set in order, and one that
    // becomes selected runs its click, which writes all three keys before the next is read.
    const auto startWith = [&](bool hourly, bool halfHour, bool fifteen) {
        app::Settings::setIntervalOptions(hourly, halfHour, fifteen);
        start();
        const QString chosen = child<QRadioButton>("Option4")->isChecked()   ? "Option4"
                               : child<QRadioButton>("Option5")->isChecked() ? "Option5"
                                                                             : "Option3";
        const QString counts = QString::number(list("cboTimeIn")->count());
        quit();
        return chosen + " " + counts;
    };
    EXPECT_EQ(startWith(true, true, false), "Option4 48");
    EXPECT_EQ(startWith(true, false, true), "Option5 96");
    EXPECT_EQ(startWith(false, true, true), "Option4 48");
    EXPECT_FALSE(app::Settings::fifteenMinutes()) << "rewritten by the half-hour option's click";

    // None marked: nothing selected, the lists as for Hourly.
    app::Settings::setIntervalOptions(false, false, false);
    start();
    for (const char* option : {"Option3", "Option4", "Option5"})
        EXPECT_FALSE(child<QRadioButton>(option)->isChecked()) << option;
    EXPECT_EQ(list("cboTimeIn")->count(), 24);
}

TEST_F(StartUpTest, TwoFailuresInOneProcedureGiveTwoReportsAndStartUpGoesOn)
{
    start();
    addEmployee("Ada", "Cook");
    quit();
    app::Settings::store(app::Settings::kEmployeeIndex, "two");
    dialogs.clear();
    start();
    EXPECT_EQ(reportLines(), QStringList({"Form1.Form_Load:154", "Form1.Form_Load:156"}));
    EXPECT_EQ(list("cboName")->currentIndex(), -1);
    EXPECT_EQ(list("cboTimeIn")->count(), 24);  // the later steps still ran
    for (const auto& report : dialogs.errorReports()) {
        EXPECT_EQ(report.style, 48);
        EXPECT_TRUE(report.text.startsWith("The remembered value \"two\" is not a number.\r\n"));
    }
}

TEST_F(StartUpTest, AMissingTemplateIsReportedAndTheWindowStillComesUp)
{
    QTemporaryDir emptyProgramFolder;
    app::paths::setProgramFolder(emptyProgramFolder.path());
    start();
    const QStringList lines = reportLines();
    ASSERT_GE(lines.size(), 4) << qPrintable(lines.join(" "));
    EXPECT_EQ(lines[0], "Form1.Form_Load:110");  // the copy
    EXPECT_EQ(lines[1], "Form1.Form_Load:126");  // opening the connection
    EXPECT_TRUE(lines.contains("Form1.Form_Load:144"));  // filling the employee list
    EXPECT_TRUE(lines.contains("Form1.listSchedules:102"));
    // No empty database was made in its place.
    EXPECT_FALSE(QFile::exists(workingDatabase(env)));
    EXPECT_EQ(list("cboName")->count(), 0);
    EXPECT_EQ(list("cboTimeIn")->count(), 24);
    EXPECT_EQ(form->windowTitle(), "Rostelle Software");
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(StartUpTest, ADamagedWorkingDatabaseIsReportedAndKeptAsItIs)
{
    QDir().mkpath(env.dataHome() + "/Tarrowby/Rostelle Software");
    const QString path = workingDatabase(env);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("This is not a database, but somebody's notes.\n").repeated(200));
    }
    const QByteArray before = fileBytes(path);
    start();
    const QStringList lines = reportLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "Form1.Form_Load:126");
    EXPECT_FALSE(lines.contains("Form1.Form_Load:110"));  // never replaced by the template
    quit();
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(StartUpTest, WithoutTheSpreadsheetEngineTheMessageComesLastAndTheProgramEnds)
{
    app::setSpreadsheetCheck([] { return false; });
    start();
    app::setSpreadsheetCheck(nullptr);
    ASSERT_FALSE(dialogs.messages.empty());
    const auto& last = dialogs.messages.back();
    EXPECT_TRUE(last.text.startsWith("Error 842001. A normal instance of Excel could not be created.\r\n\r\n1. Please"));
    EXPECT_TRUE(last.text.endsWith("except for the rare Excel Starter and Student editions."));
    EXPECT_EQ(last.style, 0);
    EXPECT_EQ(last.title, "Rostelle");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_EQ(list("cboTimeIn")->count(), 24);  // every earlier step had run
}

TEST_F(StartUpTest, ABrandNewAccountStartsWithAWorkingDatabaseAndNoReport)
{
    // HOME is an empty folder and neither XDG variable is set, as in a brand-new account.
    const QString home = env.root() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    struct RestoreHome {
        QByteArray value = qgetenv("HOME");
        ~RestoreHome() { qputenv("HOME", value); }
    } restoreHome;
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + "/.config");

    start();
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join("\n"));
    const QString data = home + "/.local/share/Tarrowby/Rostelle Software";
    EXPECT_TRUE(QFileInfo(data + "/dbData.sqlite").isFile());
    EXPECT_EQ(store::shared().databasePath(), data + "/dbData.sqlite");
    EXPECT_TRUE(store::sharedIsOpen());
    EXPECT_EQ(QFileInfo(home + "/.local").permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                             | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    addEmployee("Ann", "Cook");
    EXPECT_EQ(list("cboName")->count(), 1);
}

TEST_F(StartUpTest, ASettingHoldingAPasswordIsReportedWithoutItAndNotUsed)
{
    // The settings file as a user writes it: its reader ends the first value at the ";".
    const std::pair<QString, QStringList> settings[] = {
        {"postgresql://planner:S3cr;et55@localhost/roster", {"S3cr", "et55"}},
        {"host=/run/pg password=S3cret dbname=roster", {"S3cret"}},
        {"postgresql://planner:S3%zzcret@h/roster", {"S3%zzcret", "zzcret"}},
    };
    for (const auto& [setting, secrets] : settings) {
        SCOPED_TRACE(setting.toStdString());
        QDir().mkpath(env.configHome() + "/Tarrowby");
        testing_support::writeFile(env.configHome() + "/Tarrowby/Tarrowby.conf",
                                   "[Rostelle%20Software]\nDatabase=" + setting.toUtf8() + "\n");
        dialogs.clear();
        start();
        // Opening the store is refused; the steps that need it report that none is open.
        const QStringList lines = reportLines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], "Form1.Form_Load:126");
        EXPECT_TRUE(dialogs.errorReports()[0].text.contains("holds a password"))
            << qPrintable(dialogs.errorReports()[0].text);
        EXPECT_EQ(form->windowTitle(), "Rostelle Software");
        for (const auto& report : dialogs.errorReports()) {
            for (const QString& secret : secrets)
                EXPECT_FALSE(report.text.contains(secret) || report.title.contains(secret)) << qPrintable(report.text);
        }
        quit();
    }
}
