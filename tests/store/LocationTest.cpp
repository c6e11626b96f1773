// Where the roster is: its name for messages, and whether a server address carries a password.
#include "store/Location.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using store::Location;

TEST(Location, NamesTheDatabaseAndHostAndTellsAPasswordApart)
{
    EXPECT_EQ(Location::server("postgresql://ann@db.example.com:5433/roster").displayName(), "roster on db.example.com");
    EXPECT_EQ(Location::server("postgresql:///roster?host=/run/postgresql").displayName(), "roster on this computer");
    EXPECT_EQ(Location::server("postgresql://ann@db.example.com").displayName(), "ann on db.example.com");
    EXPECT_EQ(Location::file("/data/dbData.sqlite").displayName(), "/data/dbData.sqlite");

    EXPECT_TRUE(Location::server("postgresql://ann:secret@db.example.com/roster").carriesPassword());
    EXPECT_TRUE(Location::server("postgresql://db.example.com/roster?password=secret").carriesPassword());
    EXPECT_FALSE(Location::server("postgresql://ann@db.example.com/roster").carriesPassword());
    EXPECT_FALSE(Location::file("/data/dbData.sqlite").carriesPassword());
}

namespace {

bool libpqMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpq.so");
}

}  // namespace

// ctest runs each test in a process of its own, so what this one maps is its own doing.
TEST(Location, TheServerLibraryIsLoadedOnlyWhenAServerAddressIsRead)
{
    if (libpqMapped())
        GTEST_SKIP() << "an earlier test of this process loaded the library";
    const Location file = Location::file("/data/dbData.sqlite");
    EXPECT_EQ(file.shownText(), "/data/dbData.sqlite");
    EXPECT_FALSE(file.carriesPassword());
    EXPECT_FALSE(libpqMapped());

    const auto parameters = Location::server("postgresql://ann@db.example.com:5433/roster").serverParameters();
    EXPECT_TRUE(libpqMapped());
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), std::pair<QString, QString>("port", "5433")),
              parameters.end());
}
