/*
 * Checks that settings written to XML come back the same, from text and from a file. The same
 * exchange call writes or reads depending on whether its object was made for storing or loading,
 * and sections nest by name. Loading falls back to the given default for a missing or unreadable
 * value, while a malformed document or a wrong root name gives no object at all.
 */
#include "platform/ui/prop_exchange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PropExchange, StoredValuesLoadBackAndMissingOnesTakeDefaults) {
    auto store = ui::PropExchange::forStoring("Settings");
    int child = 1;
    // Holds characters that XML reserves, so it comes back equal only if they are escaped on the
    // way out.
    QString key = "app <key> & \"quoted\"";
    double ratio = 0.1;
    auto* pane = store->section("NormalLayout")->section("Pane1007");
    pane->exchange("ZRDockingPane_Child", child, 0);
    pane->exchange("ClipartView_AppKey", key, QString());
    pane->exchange("Ratio", ratio, 0.0);

    auto load = ui::PropExchange::fromXml(store->toXml(), "Settings");
    ASSERT_TRUE(load);
    EXPECT_TRUE(load->isLoading());
    auto* loaded = load->section("NormalLayout")->section("Pane1007");
    // Starting from -1, neither a stored value nor a default, shows up a variable that exchange
    // left untouched.
    int c = -1, missing = -1;
    QString k;
    double r = 0;
    loaded->exchange("ZRDockingPane_Child", c, 0);
    loaded->exchange("ClipartView_AppKey", k, QString());
    loaded->exchange("Ratio", r, 0.0);
    loaded->exchange("NotThere", missing, 7);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(k, key);
    // Compared exactly: the text form must keep enough digits to give back the same double.
    EXPECT_EQ(r, 0.1);
    EXPECT_EQ(missing, 7);

    int inAbsentSection = -1;
    // When loading, a section that isn't there still yields an object to call, and its values take
    // their defaults.
    load->section("FullScreenLayout")->exchange("X", inAbsentSection, 3);
    EXPECT_EQ(inAbsentSection, 3);
}

TEST(PropExchange, BadInputIsRefusedAndBadValuesGiveDefaults) {
    QString error;
    EXPECT_FALSE(ui::PropExchange::fromXml("<Settings><a></Settings>", "Settings", &error));
    EXPECT_FALSE(error.isEmpty());
    // Well-formed this time, but the root has another name than the one asked for.
    EXPECT_FALSE(ui::PropExchange::fromXml("<Other/>", "Settings", &error));

    auto load = ui::PropExchange::fromXml("<Settings Count=\"12x\"/>", "Settings");
    ASSERT_TRUE(load);
    int count = 0;
    load->exchange("Count", count, 5);
    // The leading 12 is not used: text that isn't a number as a whole gives the default.
    EXPECT_EQ(count, 5);
}

TEST(PropExchange, SavingReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("State.xml");
    auto store = ui::PropExchange::forStoring("Settings");
    int v = 42;
    store->exchange("Value", v, 0);
    ASSERT_TRUE(store->saveToFile(path));
    auto load = ui::PropExchange::fromFile(path, "Settings");
    ASSERT_TRUE(load);
    int back = 0;
    load->exchange("Value", back, 0);
    EXPECT_EQ(back, 42);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"State.xml"});
    // Saving doesn't create missing folders; it reports failure.
    EXPECT_FALSE(store->saveToFile(dir.filePath("no/such/folder/State.xml")));
}
