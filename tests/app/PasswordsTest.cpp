// A password in a connection text: refused as a setting and on the command line, and never shown,
// whatever the form it takes and whichever message quotes the text.
#include "app/StoreChoice.h"
#include "app/Trap.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

#include "store/Connection.h"
#include "store/Location.h"
#include "store/StoreError.h"

#include <QDir>

#include <gtest/gtest.h>

using store::Location;
using testing_support::ProgramRun;
using testing_support::runProgram;
using testing_support::TestEnvironment;

namespace {

struct PasswordForm {
    QString text;
    // The password, or the parts of it that libpq or the settings file split it into.
    QStringList secrets;
};

// Every host is a socket folder that is not there, so that nothing waits on a network.
const std::vector<PasswordForm>& passwordForms()
{
    static const std::vector<PasswordForm> forms = {
        {"postgresql://planner:S3cret@/roster?host=/no/such/pg&bogus=1", {"S3cret"}},
        {"mysql://planner:S3cret@h/roster", {"S3cret"}},
        {"postgresql://planner:S3%zzcret@/roster?host=/no/such/pg", {"S3%zzcret", "zzcret"}},
        {"postgresql://planner:S3cr;et55@/roster?host=/no/such/pg", {"S3cr", "et55"}},
        {"postgresql://planner:S3cr/et55@localhost/roster", {"S3cr", "et55"}},
        {"postgresql://planner:S3cr", {"S3cr"}},
        {"postgresql://planner:S3cr@et55@/roster?host=/no/such/pg", {"S3cr", "et55"}},
        {"host=/no/such/pg password=S3cret dbname=roster", {"S3cret"}},
        {"host=/no/such/pg password='Qu0t Ed9' dbname=roster", {"Qu0t", "Ed9"}},
        {"postgresql:///roster?host=/no/such/pg&password=S3cret", {"S3cret"}},
        {"postgresql:///roster?host=/no/such/pg&PASSWORD=S3cret", {"S3cret"}},
        {"postgresql:///roster?host=/no/such/pg&%70assword=S3cret", {"S3cret"}},
        {"postgresql:///roster?password=S3%zz&host=/no/such/pg", {"S3%zz"}},
        {"postgresql://planner:S3cret@/roster?host=/no/such/pg&password=Oth3r", {"S3cret", "Oth3r"}},
    };
    return forms;
}

::testing::AssertionResult hidesPassword(const QString& shown, const PasswordForm& form)
{
    for (const QString& secret : form.secrets)
        if (shown.contains(secret))
            return ::testing::AssertionFailure() << "\"" << shown.toStdString() << "\" shows " << secret.toStdString();
    return ::testing::AssertionSuccess();
}

template <class Work>
QString failureOf(Work&& work)
{
    try {
        work();
    } catch (const store::StoreError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

}  // namespace

TEST(Passwords, EveryMessageQuotingAConnectionTextHidesItsPasswordAndEveryFormIsRefused)
{
    TestEnvironment env;
    for (const PasswordForm& form : passwordForms()) {
        SCOPED_TRACE(form.text.toStdString());
        const Location location = Location::server(form.text);
        EXPECT_TRUE(location.carriesPassword());
        EXPECT_TRUE(hidesPassword(location.shownText(), form));
        EXPECT_TRUE(location.shownText().contains("***")) << location.shownText().toStdString();
        EXPECT_TRUE(hidesPassword(location.displayName(), form));
        EXPECT_TRUE(hidesPassword(app::windowTitle(location), form));

        // What the store says when it cannot read or reach the text.
        store::Connection connection(QStringLiteral("passwords-test"));
        const QString opening = failureOf([&] { connection.open(location); });
        EXPECT_FALSE(opening.isEmpty());
        EXPECT_TRUE(hidesPassword(opening, form));
        EXPECT_TRUE(hidesPassword(failureOf([&] { location.serverParameters(); }), form));

        // --database and --init-database.
        const QString refusal = app::databaseUriRefusal(form.text);
        EXPECT_TRUE(refusal.contains("~/.pgpass") && refusal.contains("PGPASSWORD")) << refusal.toStdString();
        EXPECT_TRUE(hidesPassword(refusal, form));

        // The setting, as the settings file gives it back.
        testing_support::writeSettings(env, "Database=" + form.text);
        const QString setting = failureOf([] { app::chosenStore(store::Access::ReadWrite); });
        EXPECT_TRUE(setting.contains("holds a password")) << setting.toStdString();
        EXPECT_TRUE(hidesPassword(setting, form));
    }

    // Texts without a password stay as they are and are used.
    for (const QString& text : {QString("postgresql://ann@db.example.com:5433/roster"),
                                QString("postgresql://db.example.com:5432/roster?options=-c%20a@b:c"),
                                QString("postgresql://db.example.com:port/roster"),
                                QString("postgresql://[::1]:5432/roster"), QString("host=/run/pg dbname=roster")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(Location::server(text).carriesPassword());
        EXPECT_EQ(Location::server(text).shownText(), text);
    }
    // A password that libpq reads as the port is hidden in libpq's own words too, which name it.
    const Location cut = Location::server("postgresql://planner:S3cr");
    EXPECT_EQ(cut.withoutPassword("invalid integer value \"S3cr\" for connection option \"port\""),
              "invalid integer value \"***\" for connection option \"port\"");
}

TEST(Passwords, TheCommandLineRefusesAPasswordBeforeAnythingRunsAndNeverRepeatsIt)
{
    TestEnvironment env;
    for (const PasswordForm& form : passwordForms()) {
        SCOPED_TRACE(form.text.toStdString());
        for (const QStringList& arguments :
             {QStringList{"--database", form.text, "--export", env.root() + "/week.xls"},
              QStringList{"--database", form.text, "--load-sample"}, QStringList{"--init-database", form.text}}) {
            const ProgramRun run = runProgram(env, arguments);
            EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
            EXPECT_EQ(run.err.count('\n'), 1) << qPrintable(run.err);
            EXPECT_TRUE(run.err.contains("~/.pgpass") && run.err.contains("PGPASSWORD")) << qPrintable(run.err);
            EXPECT_TRUE(hidesPassword(run.err + run.out, form));
        }
        // From the setting: the run fails and says why, without the password.
        testing_support::writeSettings(env, "Database=" + form.text);
        const ProgramRun fromSetting = runProgram(env, {"--export", env.root() + "/week.xls"});
        EXPECT_EQ(fromSetting.exitCode, 1);
        EXPECT_TRUE(fromSetting.err.contains("holds a password")) << qPrintable(fromSetting.err);
        EXPECT_TRUE(hidesPassword(fromSetting.err + fromSetting.out, form));
    }
    EXPECT_FALSE(QFile::exists(env.root() + "/week.xls"));
    EXPECT_FALSE(QFile::exists(testing_support::workingDatabase(env)));
}
