/*
 * Pins down the byte format of Archive and the errors it raises, by comparing written streams with
 * hex literals and by loading hand-made ones. Small CObject classes serve as records; the fixture
 * registers them before each test, because an object is stored under its class name and created
 * from it when loaded. Round trips store with StoreToBytes, load the same bytes in the same order
 * and often end with AtEnd, which catches a reader that consumes too little. Later tests cover
 * failing devices, the class registry, comparing writes, buffer reuse and skipping a record
 * already known.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>
#include <string>

#include "platform/archive.h"
#include "platform/class_registry.h"

namespace {

// A record is the number in 4 bytes followed by the text, so a note with an empty text takes 8
// bytes: 01000000 fffeff00 for number 1.
class TestNote : public CObject
{
public:
    qint32 number = 0;
    QString text;

    void Serialize(Archive& ar) override
    {
        if (ar.IsStoring())
            ar << number << text;
        else
            ar >> number >> text;
    }
};

// Inherits Serialize, so its record has the same bytes as a TestNote's; nothing but the class tag
// tells them apart.
class TestRedNote : public TestNote
{
};

class TestBox : public CObject
{
public:
    std::vector<std::unique_ptr<TestNote>> notes;

    void Serialize(Archive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteObjectList(notes);
        else
            notes = ar.ReadObjectList<TestNote>();
    }
};

// Carries no data of its own, which makes it a cheap way to use up class and object indexes.
class TestEmpty : public CObject
{
};

class TestUnregistered : public CObject
{
};

std::unique_ptr<TestNote> makeNote(qint32 number, const QString& text)
{
    auto note = std::make_unique<TestNote>();
    note->number = number;
    note->text = text;
    return note;
}

// Hex with spaces, so that a failure shows where the bytes differ.
std::string hexOf(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

QByteArray fromHex(const char* hex)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals
    // are free grouping.
    return QByteArray::fromHex(hex);
}

QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    // Goes by UTF-16 code unit, so a character outside the basic plane gives two pairs of bytes,
    // each low byte first whatever the host's byte order.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

std::string kindName(ArchiveError::Kind kind)
{
    switch (kind) {
    case ArchiveError::Kind::EndOfFile:
        return "EndOfFile";
    case ArchiveError::Kind::BadFormat:
        return "BadFormat";
    case ArchiveError::Kind::NotAModel:
        return "NotAModel";
    case ArchiveError::Kind::WriteFailed:
        return "WriteFailed";
    }
    return "?";
}

// Runs `read` on `bytes` and names the kind of the ArchiveError it threw.
std::string errorOf(const QByteArray& bytes, const std::function<void(Archive&)>& read)
{
    Archive ar(bytes);
    try {
        // Other exception types are not caught below, so they fail the test instead of passing for
        // a refusal.
        read(ar);
    } catch (const ArchiveError& error) {
        return kindName(error.GetKind());
    }
    return "no error";
}

class ArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSerialClass<TestNote>("TestNote");
        RegisterSerialClass<TestRedNote>("TestRedNote");
        RegisterSerialClass<TestBox>("TestBox");
        RegisterSerialClass<TestEmpty>("TestEmpty");
    }
};

TEST_F(ArchiveTest, ScalarsAreLittleEndianAndWordsWidenWithoutSign)
{
    const QByteArray bytes = StoreToBytes([](Archive& ar) {
        ar << qint32(-2) << quint32(0x89ABCDEF) << quint8(0x7A) << 1.5;
        ar.WriteWord(0x12345);   // low half only
        ar.WriteWord(-1);
        ar.WriteRaw("xyz", 3);
    });
    // -2 is feffffff, 1.5 ends in f83f, 0x12345 keeps 0x2345 and is stored as 4523, and -1 becomes
    // ffff, which reads back as 65535 rather than -1.
    EXPECT_EQ(hexOf(bytes), hexOf(fromHex("feffffff efcdab89 7a 000000000000f83f 4523 ffff 78797a")));

    Archive ar(bytes);
    EXPECT_EQ(ar.ReadInt(), -2);
    quint32 dword = 0;
    ar >> dword;
    EXPECT_EQ(dword, 0x89ABCDEFu);
    EXPECT_EQ(ar.ReadByte(), 0x7A);
    EXPECT_EQ(ar.ReadDouble(), 1.5);
    EXPECT_EQ(ar.ReadWord(), 0x2345);
    EXPECT_EQ(ar.ReadWord(), 65535);
    char raw[3] = {};
    ar.ReadRaw(raw, 3);
    EXPECT_EQ(QByteArray(raw, 3), QByteArray("xyz"));
    EXPECT_TRUE(ar.AtEnd());
}

TEST_F(ArchiveTest, TextsAreWrittenAsUtf16WithTheirLengthForm)
{
    struct Case {
        QString text;
        const char* prefix; // marker and length
    };
    const QString client = QStringLiteral("Client");
    // After the marker ff feff comes the length in UTF-16 units: one byte up to 0xFE, ff and a
    // WORD up to 0xFFFD, ff ffff and a DWORD from 0xFFFE on. So 300, or 0x012C, gives ff 2c01.
    const Case cases[] = {
        {QString(), "ff feff 00"},
        {client, "ff feff 06"},
        {QStringLiteral("é€😀"), "ff feff 04"},   // the emoji takes two units
        {QString(0xFE, QChar(u'a')), "ff feff fe"},
        {QString(0xFF, QChar(u'b')), "ff feff ff ff00"},
        {QString(300, QChar(u'c')), "ff feff ff 2c01"},
        {QString(0xFFFD, QChar(u'd')), "ff feff ff fdff"},
        {QString(0xFFFE, QChar(u'e')), "ff feff ff ffff feff0000"},
        {QString(0x10000, QChar(u'f')), "ff feff ff ffff 00000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        const QByteArray bytes = StoreToBytes([&](Archive& ar) { ar.WriteString(c.text); });
        EXPECT_EQ(hexOf(bytes), hexOf(fromHex(c.prefix) + utf16le(c.text)));
        Archive ar(bytes);
        EXPECT_EQ(ar.ReadString(), c.text);
        EXPECT_TRUE(ar.AtEnd());
    }
}

TEST_F(ArchiveTest, ReadsEightBitTextsAsWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString expected;
    };
    // Without the feff mark the length counts 8-bit characters: ff 0001 is the WORD 0x0100, so 256
    // of them, and ff ffff moves on to a DWORD, here 3. Byte 0x8d has no character in Windows-1252
    // and comes back as U+008D.
    const Case cases[] = {
        {fromHex("00"), QString()},
        {QByteArray("\x05Hello"), QStringLiteral("Hello")},
        {fromHex("05 80 92 9c e9 8d"), QStringLiteral("€’œé\u008D")},
        {fromHex("ff 0001") + QByteArray(256, 'x'), QString(256, QChar(u'x'))},
        {fromHex("ff ffff 03000000 414243"), QStringLiteral("ABC")},
        // A WORD 0xFFFE after the marker is a plain length.
        {fromHex("ff feff ff feff") + utf16le(QString(0xFFFE, QChar(u'g'))),
         QString(0xFFFE, QChar(u'g'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hexOf(c.bytes.left(8)));
        Archive ar(c.bytes);
        EXPECT_EQ(ar.ReadString(), c.expected);
        EXPECT_TRUE(ar.AtEnd());
    }
}

TEST_F(ArchiveTest, CountsUseTheirThreeForms)
{
    struct Case {
        quint64 count;
        const char* hex;
    };
    // The highest value of a form announces the next: ffff in the WORD leads to a DWORD, and
    // ffffffff there leads to 64 bits. That is why 0xFFFF already needs the second form, while
    // 0xFFFE, unlike as a text length, still fits the first.
    const Case cases[] = {
        {0, "0000"},
        {0xFFFE, "feff"},
        {0xFFFF, "ffff ffff0000"},
        {0x10000, "ffff 00000100"},
        {0xFFFFFFFE, "ffff feffffff"},
        {0xFFFFFFFF, "ffff ffffffff ffffffff00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(hexOf(StoreToBytes([&](Archive& ar) { ar.WriteCount(c.count); })),
                  hexOf(fromHex(c.hex)));
    }

    // Read back, with as many one-byte items behind the count as it announces.
    for (const quint64 count : {quint64(0), quint64(0xFFFE), quint64(0xFFFF), quint64(0x10000)}) {
        // A count larger than the bytes left is refused, as the huge-count cases further down
        // show, hence the padding.
        Archive ar(StoreToBytes([&](Archive& ar) { ar.WriteCount(count); })
                   + QByteArray(qsizetype(count), 'z'));
        EXPECT_EQ(ar.ReadCount(), qsizetype(count));
    }
}

TEST_F(ArchiveTest, TextListsRoundTrip)
{
    const QStringList texts = {QStringLiteral("Entité"), QString(), QString(400, QChar(u'z'))};
    const QByteArray bytes = StoreToBytes([&](Archive& ar) { ar.WriteStringList(texts); });
    EXPECT_EQ(hexOf(bytes.left(10)), hexOf(fromHex("0300 fffeff06 4500 6e00")));
    Archive ar(bytes);
    EXPECT_EQ(ar.ReadStringList(), texts);
    EXPECT_TRUE(ar.AtEnd());
}

TEST_F(ArchiveTest, ClassesAndObjectsShareOneIndexInOrderOfFirstAppearance)
{
    auto first = makeNote(1, QStringLiteral("a"));
    TestBox box;
    box.notes.push_back(makeNote(2, QString()));
    auto third = makeNote(3, QString());
    TestBox emptyBox;

    const QByteArray bytes = StoreToBytes([&](Archive& ar) {
        ar.WriteObject(*first);   // class TestNote 1, object 2
        ar.WriteObject(box);      // class TestBox 3, object 4, its note object 5
        ar.WriteObject(*third);   // object 6
        ar.WriteObject(emptyBox); // object 7
    });
    // ffff introduces a new class with schema 0, its name length and its name; later objects carry
    // a WORD of 0x8000 plus the class index, so 0180 is class 1 and 0380 is class 3. Objects use
    // up indexes too, although theirs do not appear in the stream. The first box's record is its
    // count 0100 and then its note, tag included.
    const QByteArray expected = fromHex("ffff 0000 0800") + "TestNote" + fromHex("01000000 fffeff01 6100")
        + fromHex("ffff 0000 0700") + "TestBox" + fromHex("0100")
        + fromHex("0180 02000000 fffeff00")
        + fromHex("0180 03000000 fffeff00")
        + fromHex("0380 0000");
    EXPECT_EQ(hexOf(bytes), hexOf(expected));

    Archive ar(bytes);
    const auto note1 = ar.ReadObject<TestNote>();
    const auto box1 = ar.ReadObject<TestBox>();
    const auto note3 = ar.ReadObject<CObject>();
    const auto box2 = ar.ReadObject<TestBox>();
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(note1->number, 1);
    EXPECT_EQ(note1->text, QStringLiteral("a"));
    ASSERT_EQ(box1->notes.size(), 1u);
    EXPECT_EQ(box1->notes[0]->number, 2);
    EXPECT_EQ(note3->GetRuntimeClassName(), std::string("TestNote"));
    EXPECT_EQ(dynamic_cast<TestNote&>(*note3).number, 3);
    EXPECT_TRUE(box2->notes.empty());
}

TEST_F(ArchiveTest, ObjectListsKeepOrderAndDynamicClass)
{
    std::vector<std::unique_ptr<TestNote>> notes;
    notes.push_back(makeNote(7, QStringLiteral("x")));
    notes.push_back(std::make_unique<TestRedNote>());
    notes.push_back(makeNote(9, QStringLiteral("y")));

    Archive ar(StoreToBytes([&](Archive& ar) { ar.WriteObjectList(notes); }));
    const auto read = ar.ReadObjectList<TestNote>();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->number, 7);
    EXPECT_EQ(read[1]->GetRuntimeClassName(), std::string("TestRedNote"));
    EXPECT_EQ(read[2]->text, QStringLiteral("y"));
}

TEST_F(ArchiveTest, ClassIndexesFromTheBigFormOnUseTheThirtyTwoBitTag)
{
    // The empty class takes index 1 and its N objects 2 to N+1, so the note class gets
    // N+2: 0x7FFE is still a WORD tag, 0x7FFF takes the 32-bit form.
    struct Case {
        int empties;
        const char* laterTag;
    };
    // With 0x7FFC empties the note class is 0x7FFE, and its tag 0x8000 | 0x7FFE = 0xFFFE still
    // fits a WORD. One more would give 0xFFFF, the tag of a new class, so 0x7FFF goes first and
    // the 32-bit tag 0x80007FFF follows, stored as ff7f ff7f0080.
    for (const Case c : {Case{0x7FFC, "feff"}, Case{0x7FFD, "ff7f ff7f0080"}}) {
        SCOPED_TRACE(c.empties);
        std::vector<std::unique_ptr<CObject>> objects;
        for (int i = 0; i < c.empties; ++i)
            objects.push_back(std::make_unique<TestEmpty>());
        objects.push_back(makeNote(1, QString()));
        objects.push_back(makeNote(2, QString()));

        const QByteArray bytes = StoreToBytes([&](Archive& ar) {
            for (const auto& object : objects)
                ar.WriteObject(*object);
        });
        const QByteArray lastNote = fromHex(c.laterTag) + fromHex("02000000 fffeff00");
        EXPECT_EQ(hexOf(bytes.right(lastNote.size())), hexOf(lastNote));

        Archive ar(bytes);
        // Reading the empties brings the reader's index to the value the writer had, without which
        // the second note's tag would name no known class.
        for (int i = 0; i < c.empties; ++i)
            ar.ReadObject<TestEmpty>();
        EXPECT_EQ(ar.ReadObject<TestNote>()->number, 1);
        EXPECT_EQ(ar.ReadObject<TestNote>()->number, 2);
        EXPECT_TRUE(ar.AtEnd());
    }
}

TEST_F(ArchiveTest, RefusesStreamsNoWriterProduces)
{
    using Kind = ArchiveError::Kind;
    const auto readNote = [](Archive& ar) { ar.ReadObject<TestNote>(); };
    const auto readNotes = [](Archive& ar) { ar.ReadObjectList<TestNote>(); };
    const QByteArray noteClass = fromHex("ffff 0000 0800") + "TestNote";
    const QByteArray noteRecord = fromHex("01000000 fffeff00");
    // A valid stream of 22 bytes: 14 for the class and 8 for the record. It gives the class index
    // 1 and the object index 2, which the cases below refer to.
    const QByteArray oneNote = noteClass + noteRecord;

    struct Case {
        const char* name;
        QByteArray bytes;
        std::function<void(Archive&)> read;
        // Running out of bytes inside a value is EndOfFile; a tag, class or item count that cannot
        // be right is BadFormat. A text length is not treated like an item count: a huge one ends
        // in EndOfFile.
        Kind expected;
    };
    // After a first note, the tag 0200 names object 2 again, which is refused although that object
    // exists; 0280 uses the object's index as a class. The count 0001 means 256 items with 22
    // bytes behind it. In the list cut inside a record, the count 3 passes because 26 bytes
    // follow, and the second note then has 2 of the 4 bytes of its number.
    const Case cases[] = {
        {"unknown class", fromHex("ffff 0000 0700") + "Unknown" + noteRecord, readNote, Kind::BadFormat},
        {"unregistered name prefix", fromHex("ffff 0000 0400") + "Test" + noteRecord, readNote,
         Kind::BadFormat},
        {"schema 1", fromHex("ffff 0100 0800") + "TestNote" + noteRecord, readNote, Kind::BadFormat},
        {"class of another branch", fromHex("ffff 0000 0700") + "TestBox" + fromHex("0000"),
         readNote, Kind::BadFormat},
        {"null tag", fromHex("0000") + noteRecord, readNote, Kind::BadFormat},
        {"back reference", fromHex("0200") + oneNote + fromHex("0200"), readNotes, Kind::BadFormat},
        {"back reference, 32-bit form", fromHex("0200") + oneNote + fromHex("ff7f 02000000"),
         readNotes, Kind::BadFormat},
        {"class index of an object", fromHex("0200") + oneNote + fromHex("0280") + noteRecord,
         readNotes, Kind::BadFormat},
        {"class index not seen yet", fromHex("0580") + noteRecord, readNote, Kind::BadFormat},
        {"class index 0", fromHex("0080") + noteRecord, readNote, Kind::BadFormat},
        {"class name longer than the stream", fromHex("ffff 0000 4000") + "TestNote", readNote,
         Kind::BadFormat},
        {"object count beyond the bytes left", fromHex("0001") + oneNote, readNotes, Kind::BadFormat},
        {"huge 32-bit count", fromHex("ffff feffffff") + oneNote, readNotes, Kind::BadFormat},
        {"huge 64-bit count", fromHex("ffff ffffffff ffffffffffffff7f") + oneNote, readNotes,
         Kind::BadFormat},
        {"huge text count", fromHex("ffff 00000100 00"), [](Archive& ar) { ar.ReadStringList(); },
         Kind::BadFormat},
        {"text cut short", fromHex("fffeff06 4300 6c00"), [](Archive& ar) { ar.ReadString(); },
         Kind::EndOfFile},
        {"huge text length", fromHex("fffeff ff ffff ffffff7f 4300"),
         [](Archive& ar) { ar.ReadString(); }, Kind::EndOfFile},
        {"8-bit text cut short", fromHex("05 4142"), [](Archive& ar) { ar.ReadString(); },
         Kind::EndOfFile},
        {"int cut short", fromHex("010203"), [](Archive& ar) { ar.ReadInt(); }, Kind::EndOfFile},
        {"raw block cut short", fromHex("01020304"),
         [](Archive& ar) { char raw[8]; ar.ReadRaw(raw, 8); }, Kind::EndOfFile},
        // The list is released as far as it was read (LeakSanitizer watches).
        {"list cut inside its last record", fromHex("0300") + oneNote + fromHex("0180 0200"),
         readNotes, Kind::EndOfFile},
        {"nested count beyond the bytes left", fromHex("ffff 0000 0700") + "TestBox" + fromHex("0001") + oneNote,
         [](Archive& ar) { ar.ReadObject<TestBox>(); }, Kind::BadFormat},
        {"nested list cut inside a note", fromHex("ffff 0000 0700") + "TestBox" + fromHex("0100")
             + noteClass + fromHex("0100"),
         [](Archive& ar) { ar.ReadObject<TestBox>(); }, Kind::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.bytes, c.read), kindName(c.expected));
    }
}

TEST_F(ArchiveTest, AClassIsCheckedAgainstItsListBeforeItsRecordIsRead)
{
    // A complete box record where a note is expected: refused, and its record left unread.
    Archive ar(fromHex("ffff 0000 0700") + "TestBox" + fromHex("0000"));
    EXPECT_THROW(ar.ReadObject<TestNote>(), ArchiveError);
    // The stream is 15 bytes: 13 naming the class, then the box's count. Those 2 bytes remaining
    // show that the box's Serialize read nothing.
    EXPECT_EQ(ar.BytesLeft(), 2);
}

TEST_F(ArchiveTest, RefusesToWriteWhatCannotBeReadBack)
{
    TestUnregistered unregistered;
    auto note = makeNote(1, QString());
    Archive ar;
    EXPECT_THROW(ar.WriteObject(unregistered), ArchiveError);
    ar.WriteObject(*note);
    // A second write of the same object would have to be a back reference, which loading refuses,
    // so it is refused here already.
    EXPECT_THROW(ar.WriteObject(*note), ArchiveError);

    // An archive works in one direction: built on bytes it loads, built on nothing it stores, and
    // the opposite operation throws.
    Archive loading(QByteArray(4, '\0'));
    EXPECT_THROW(loading << qint32(1), ArchiveError);
    EXPECT_THROW(ar.ReadInt(), ArchiveError);
}

// Accepts `capacity` bytes, then fails like a full disk.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        // A write either fits whole or adds nothing; the -1 makes QIODevice::write report failure,
        // and the error string ends up in the message the test expects.
        if (m_written + size > m_capacity) {
            setErrorString(QStringLiteral("Plus de place sur le disque"));
            return -1;
        }
        m_written += size;
        return size;
    }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
};

TEST_F(ArchiveTest, AFailedWriteIsReported)
{
    // The int takes 4 of the 6 bytes; the text needs 16, 4 for marker and length and 12 for six
    // characters, and goes past the limit.
    FullDevice device(6);
    Archive ar(&device);
    ar << qint32(1);
    try {
        ar.WriteString(QStringLiteral("Client"));
        FAIL() << "the write past the device's capacity was not reported";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.GetKind(), ArchiveError::Kind::WriteFailed);
        EXPECT_EQ(error.FileMessage(QStringLiteral("modele.duz")),
                  QStringLiteral("Impossible d'enregistrer le fichier « modele.duz » : "
                                 "Plus de place sur le disque"));
    }
}

TEST_F(ArchiveTest, WritesThroughADevice)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the archive before the buffer is examined, so the comparison sees
        // the finished stream.
        Archive ar(&buffer);
        ar << qint32(5);
        ar.WriteString(QStringLiteral("A"));
    }
    EXPECT_EQ(hexOf(buffer.data()), hexOf(fromHex("05000000 fffeff01 4100")));
}

TEST_F(ArchiveTest, ErrorsGiveTheUsersMessage)
{
    EXPECT_EQ(ArchiveError(ArchiveError::Kind::EndOfFile).FileMessage(QStringLiteral("a.duz")),
              QStringLiteral("Impossible de lire le fichier « a.duz » : fin de fichier inattendue."));
    // A file name holding %2 has to appear unchanged; inserting the name and then the reason by
    // chained QString::arg calls would replace the %2 inside the name.
    EXPECT_EQ(ArchiveError(ArchiveError::Kind::BadFormat).FileMessage(QStringLiteral("%2.duz")),
              QStringLiteral("Impossible de lire le fichier « %2.duz » : format de fichier inattendu."));
    EXPECT_STREQ(ArchiveError(ArchiveError::Kind::BadFormat).what(), "format de fichier inattendu");
}

TEST_F(ArchiveTest, RegistryIsIdempotentAndRefusesClashes)
{
    ClassRegistry& registry = ClassRegistry::Instance();
    // SetUp has already registered the four classes, so the size taken here must not change
    // through the calls that follow, whether accepted or refused.
    const qsizetype count = registry.ClassNames().size();
    EXPECT_TRUE(RegisterSerialClass<TestNote>("TestNote"));
    EXPECT_FALSE(RegisterSerialClass<TestEmpty>("TestNote"));
    EXPECT_FALSE(RegisterSerialClass<TestNote>("TestNote2"));
    EXPECT_EQ(registry.ClassNames().size(), count);
    EXPECT_EQ(registry.FindByName("TestNote2"), nullptr);

    const SerialClass* note = registry.FindByName("TestNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->schema, 0);
    EXPECT_EQ(note->create()->GetRuntimeClassName(), std::string("TestNote"));
    EXPECT_EQ(TestUnregistered().GetRuntimeClassName(), std::string("CObject"));
}

} // namespace

// A stream compared as it is written: the same bytes repeat the reference whole; the first
// byte that differs, or one past its end, stops the writing; a stream that stops short does
// not repeat it.
TEST_F(ArchiveTest, ComparingWritesStopAtTheFirstDifference)
{
    const auto write = [](Archive& ar, const QString& text, qint32 last) {
        ar << quint16(7) << text << last;
    };
    const QByteArray reference = StoreToBytes([&](Archive& ar) { write(ar, QStringLiteral("Entité"), 42); });
    // é and è differ in their low byte, and 42 and 43 in the first of four little-endian bytes, so
    // writing stops before the end. In the shorter case nothing differs as far as it goes: Differs
    // is not thrown, and RepeatedWhole alone tells.
    const struct {
        const char* what;
        std::function<void(Archive&)> writes;
        bool differs;
        bool whole;
    } cases[] = {
        {"the same", [&](Archive& ar) { write(ar, QStringLiteral("Entité"), 42); }, false, true},
        {"a character", [&](Archive& ar) { write(ar, QStringLiteral("Entitè"), 42); }, true, false},
        {"the last byte", [&](Archive& ar) { write(ar, QStringLiteral("Entité"), 43); }, true, false},
        {"shorter", [&](Archive& ar) { ar << quint16(7) << QStringLiteral("Entité"); }, false, false},
        {"longer", [&](Archive& ar) { write(ar, QStringLiteral("Entité"), 42); ar << quint8(0); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Archive ar(Archive::CompareWith{}, reference);
        bool differs = false;
        try {
            c.writes(ar);
        } catch (const Archive::Differs&) {
            differs = true;
        }
        EXPECT_EQ(differs, c.differs);
        EXPECT_EQ(ar.RepeatedWhole(), c.whole);
    }
}

// The bytes of a stream that outgrew its buffer keep a little room: written again into that
// buffer a few bytes longer (the next undo state of a model that grew), they stay where they
// were instead of being copied into a buffer twice as large.
TEST_F(ArchiveTest, ATakenBufferHoldsAStreamGrownByAFewBytes)
{
    const auto write = [](Archive& ar, int count) {
        for (int i = 0; i < count; ++i)
            ar << qint32(i);
    };
    Archive first;
    write(first, 100000); // grown past its first block, by doubling
    QByteArray taken = first.TakeData();
    ASSERT_EQ(taken.size(), 400000);
    EXPECT_LE(taken.capacity(), 400000 + 400000 / 8); // what the doubling left is given back

    const char* const place = taken.constData();
    Archive second;
    // Moved, not copied: a second QByteArray sharing the data would force a detach on writing, and
    // the address would change.
    second.ReuseBuffer(std::move(taken));
    write(second, 100010);
    const QByteArray grown = second.TakeData();
    EXPECT_EQ(grown.size(), 400040);
    // Ten more ints are 40 bytes, which fit the room kept; the equal address shows that the data
    // did not move to another block.
    EXPECT_EQ(grown.constData(), place);
}

// An undo keeps an element whose record is unchanged: the record written in one state is
// compared with where the other state holds it, the class referred to under the number of
// that state (classes are numbered in the order in which each was first named, which a
// deletion of the first element of a class moves).
TEST_F(ArchiveTest, ARecordRepeatsWhereItsClassGoesUnderAnotherNumber)
{
    const auto note = makeNote(7, QStringLiteral("x"));
    // Where the record was written: TestNote named first (1), its object 2, then the record.
    const QByteArray written = StoreToBytes([&](Archive& ar) {
        ar.WriteObject(*makeNote(1, QString()));
        ar.WriteObject(*note);
    });
    // The record starts at its class tag 0180, class 1, and ends the stream: 12 bytes, 2 for the
    // tag, 4 for the number and 6 for the text.
    const QByteArray record = written.right(written.size() - written.indexOf(fromHex("0180")));
    ASSERT_EQ(hexOf(record.left(2)), "01 80");

    struct Case {
        const char* what;
        std::function<void(Archive&)> before; // what the state holds ahead of the record
        std::function<void(Archive&)> repeated;
        bool repeats;
    };
    TestEmpty empty;
    TestRedNote red;
    red.number = 7;
    red.text = QStringLiteral("x");
    // In the second case TestEmpty takes 1 and 2, so the tag is 0380 where the record has 0180,
    // and still it repeats. In the last case the tag is 0380 too, but 3 is TestRedNote there, so
    // it must not. With nothing ahead, the state spells the class name out where the record has an
    // index.
    const Case cases[] = {
        {"the same numbering", [](Archive& ar) { ar.WriteObject(*makeNote(1, QString())); },
         [&](Archive& ar) { ar.WriteObject(*note); }, true},
        {"the class under another number", [&](Archive& ar) {
             ar.WriteObject(empty);
             ar.WriteObject(*makeNote(1, QString()));
         }, [&](Archive& ar) { ar.WriteObject(*note); }, true},
        {"other contents", [](Archive& ar) { ar.WriteObject(*makeNote(1, QString())); },
         [](Archive& ar) { ar.WriteObject(*makeNote(8, QStringLiteral("x"))); }, false},
        {"the class named here", [](Archive&) {}, [&](Archive& ar) { ar.WriteObject(*note); }, false},
        {"another class with the same contents", [&](Archive& ar) {
             ar.WriteObject(*makeNote(1, QString()));
             TestRedNote first;
             ar.WriteObject(first);
         }, [&](Archive& ar) { ar.WriteObject(red); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray state = StoreToBytes([&](Archive& ar) {
            c.before(ar);
            c.repeated(ar);
        });
        Archive ar(state);
        const QByteArray ahead = StoreToBytes(c.before);
        // The objects ahead are really read, since that builds the class numbering needed to
        // resolve the record's tag; jumping to the offset would leave it empty.
        while (ar.Position().offset < ahead.size())
            ar.ReadObject<CObject>();
        const qsizetype at = ar.Position().offset;
        EXPECT_EQ(ar.SkipRecordAs(*note, record), c.repeats);
        // On success the position passes the record, here to the end of the state; on refusal it
        // stays put, so the record can still be read normally.
        EXPECT_EQ(ar.Position().offset, c.repeats ? state.size() : at);
    }
}
