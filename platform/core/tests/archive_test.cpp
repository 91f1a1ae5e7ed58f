/*
 * Checks the byte form of strings in an Archive and how reading ends when bytes run out. Strings
 * are written, compared with hand-made prefixes and read back; 8-bit strings, built by hand, are
 * read only. Cutting an archive at each possible length must set its failed state.
 */
#include "platform/core/archive.h"

#include <gtest/gtest.h>

using platform::Archive;

TEST(Archive, TextsTakeTheStandardFormAndReadBack) {
    // The lengths sit around the changes of the count field: 254 fits one byte, 255 needs the ff
    // escape and two bytes, and 70000 (0x11170) needs ffff and then four bytes, lowest first.
    const struct {
        QString text;
        QByteArray prefix; // what stands before the UTF-16 units
    } cases[] = {
        {"", QByteArray::fromHex("fffeff00")},
        {"Ab", QByteArray::fromHex("fffeff02")},
        {QString(254, 'x'), QByteArray::fromHex("fffefffe")},
        {QString(255, 'x'), QByteArray::fromHex("fffeffffff00")},
        {QString(70000, 'x'), QByteArray::fromHex("fffeffffffff70110100")},
    };
    for (const auto& c : cases) {
        Archive out;
        out.WriteString(c.text);
        EXPECT_EQ(out.Bytes().left(c.prefix.size()).toHex(), c.prefix.toHex()) << c.text.size();
        EXPECT_EQ(out.Bytes().size(), c.prefix.size() + 2 * c.text.size());
        Archive in(out.Bytes());
        EXPECT_EQ(in.ReadString(), c.text);
        EXPECT_FALSE(in.Failed());
    }
}

TEST(Archive, EightBitTextsReadAndACutArchiveFails) {
    // An 8-bit string has no fffeff mark: 03 is the count of "abc", and ff0001 is the escape
    // followed by 256, low byte first.
    Archive in(QByteArray::fromHex("03") + "abc" + QByteArray::fromHex("ff0001") + QByteArray(256, 'z'));
    EXPECT_EQ(in.ReadString(), "abc");
    EXPECT_EQ(in.ReadString(), QString(256, 'z'));
    EXPECT_FALSE(in.Failed());

    Archive out;
    out.WriteString("cut here");
    out.WriteInt(7);
    for (qsizetype size = 0; size < out.Bytes().size(); ++size) {
        Archive cut(out.Bytes().left(size));
        cut.ReadString();
        cut.ReadInt();
        EXPECT_TRUE(cut.Failed()) << size;
    }
}
