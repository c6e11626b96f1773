// Where the roster is: its name for messages, and whether a server address carries a password.
#include "store/Location.h"

#include <gtest/gtest.h>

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
