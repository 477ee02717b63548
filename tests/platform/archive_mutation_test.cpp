// Damaged streams must be read completely or refused with an ArchiveError: never a crash,
// a leak, a read past the buffer or a hang.
#include <gtest/gtest.h>

#include "platform/archive.h"
#include "platform/class_registry.h"
#include "support/mutation.h"

namespace {

// Common base that lets one list hold items and groups. It does not serialize the name itself:
// each derived class writes it at its own place in its record.
class MutationShape : public CObject
{
public:
    QString name;
};

class MutationItem : public MutationShape
{
public:
    qint32 number = 0;
    QStringList tags;

    // Reading must follow the writing order exactly, since nothing in the record names or marks
    // its fields.
    void Serialize(Archive& ar) override
    {
        if (ar.IsStoring()) {
            ar << number << name;
            ar.WriteStringList(tags);
        } else {
            ar >> number >> name;
            tags = ar.ReadStringList();
        }
    }
};

class MutationGroup : public MutationShape
{
public:
    std::vector<std::unique_ptr<MutationItem>> items;
    double weight = 0;

    void Serialize(Archive& ar) override
    {
        if (ar.IsStoring()) {
            ar << name;
            ar.WriteObjectList(items);
            ar << weight;
        } else {
            ar >> name;
            // This list sits inside the outer shape list, so damage here has to unwind through two
            // levels of half-read lists; the unique_ptr elements release what was already built.
            items = ar.ReadObjectList<MutationItem>();
            ar >> weight;
        }
    }
};

std::unique_ptr<MutationItem> makeItem(qint32 number, const QString& name, const QStringList& tags)
{
    auto item = std::make_unique<MutationItem>();
    item->number = number;
    item->name = name;
    item->tags = tags;
    return item;
}

struct Content {
    qint32 first = 0;
    int word = 0;
    double ratio = 0;
    QString title;
    QString ansiText;
    QStringList texts;
    std::vector<std::unique_ptr<MutationShape>> shapes;
    qint32 last = 0;
};

// Puts scalars, both text widths, a text list and nested objects into one stream, so that a
// mutation can hit each of these encodings. The 300-character name exceeds 254 and so takes a
// longer length form.
QByteArray buildStream()
{
    std::vector<std::unique_ptr<MutationShape>> shapes;
    shapes.push_back(makeItem(1, QStringLiteral("Client"), {QStringLiteral("x"), QStringLiteral("y")}));
    auto group = std::make_unique<MutationGroup>();
    group->name = QStringLiteral("Groupe");
    group->items.push_back(makeItem(2, QStringLiteral("Commande"), {}));
    group->items.push_back(makeItem(3, QString(300, QChar(u'w')), {QStringLiteral("é")}));
    group->weight = 0.75;
    shapes.push_back(std::move(group));
    shapes.push_back(makeItem(4, QStringLiteral("Produit"), {}));

    return StoreToBytes([&](Archive& ar) {
        ar << qint32(42);
        ar.WriteWord(7);
        ar << 3.25;
        ar.WriteString(QStringLiteral("Modèle conceptuel"));
        // The literal is split because a hex escape takes in the hex digits that follow it, and C,
        // a and f are hex digits. The 7 bytes are the length 6 and six Windows-1252 characters.
        const QByteArray ansi("\x06" "Caf\xe9 \x80", 7); // an 8-bit text of an old file
        ar.WriteRaw(ansi.constData(), ansi.size());
        ar.WriteStringList({QStringLiteral("a"), QStringLiteral("Entité"), QString()});
        ar.WriteObjectList(shapes);
        ar << qint32(0x12345678);
    });
}

// Mirrors buildStream call for call. An ArchiveError passes through to the caller, and bytes left
// after the last value are not looked at, so a successful read does not prove the content
// unchanged.
Content readStream(const QByteArray& bytes)
{
    Archive ar(bytes);
    Content content;
    ar >> content.first;
    content.word = ar.ReadWord();
    ar >> content.ratio >> content.title >> content.ansiText;
    content.texts = ar.ReadStringList();
    content.shapes = ar.ReadObjectList<MutationShape>();
    ar >> content.last;
    return content;
}

class ArchiveMutationTest : public ::testing::Test
{
protected:
    // The archive finds classes by their registered name, so this has to come before reading or
    // writing objects. It runs again for each test, repeating the same registrations.
    void SetUp() override
    {
        RegisterSerialClass<MutationItem>("MutationItem");
        RegisterSerialClass<MutationGroup>("MutationGroup");
    }
};

TEST_F(ArchiveMutationTest, TheUndamagedStreamReadsBack)
{
    const Content content = readStream(buildStream());
    EXPECT_EQ(content.first, 42);
    EXPECT_EQ(content.word, 7);
    EXPECT_EQ(content.ratio, 3.25);
    EXPECT_EQ(content.title, QStringLiteral("Modèle conceptuel"));
    EXPECT_EQ(content.ansiText, QStringLiteral("Café €"));
    EXPECT_EQ(content.texts, QStringList({QStringLiteral("a"), QStringLiteral("Entité"), QString()}));
    ASSERT_EQ(content.shapes.size(), 3u);
    // The list was read as MutationShape, so the cast succeeds only if the stream restored the
    // dynamic class.
    const auto* group = dynamic_cast<const MutationGroup*>(content.shapes[1].get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->items.size(), 2u);
    EXPECT_EQ(group->items[1]->tags, QStringList({QStringLiteral("é")}));
    EXPECT_EQ(group->weight, 0.75);
    EXPECT_EQ(content.shapes[2]->name, QStringLiteral("Produit"));
    EXPECT_EQ(content.last, 0x12345678);
}

TEST_F(ArchiveMutationTest, DamagedStreamsAreReadOrRefused)
{
    const QByteArray original = buildStream();
    const testsupport::MutationStats stats =
        testsupport::forEachMutation(original, [](const QByteArray& damaged) {
            // Only an ArchiveError counts as a refusal; another exception type would leave the
            // lambda and surface as a failure.
            try {
                readStream(damaged);
                return true;
            } catch (const ArchiveError&) {
                return false;
            }
        });
    // Both outcomes occur: damage inside values is read, damage to the structure refused.
    EXPECT_GT(stats.accepted, 0);
    EXPECT_GT(stats.refused, original.size()); // every truncation at least
}

} // namespace
