#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <random>

#include "platform/byte_delta.h"

namespace {

// A stream like an undo state: records of a few shapes, with numbers and texts that vary.
QByteArray Records(int count, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out.append("\xFF\xFF\x01\x00" "CDrawEntite", 15);
        const quint32 number = quint32(i + 1);
        out.append(reinterpret_cast<const char*>(&number), 4);
        out.append(QByteArray(int(random() % 40), char('a' + random() % 26)));
        out.append(QByteArray(24, '\0'));
        for (int k = 0; k < 6; ++k)
            out.append(char(random()));
    }
    return out;
}

QByteArray RandomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = char(random());
    return out;
}

// `count` random edits: bytes replaced, inserted or taken out anywhere.
QByteArray Edited(QByteArray bytes, int count, unsigned seed)
{
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(random() % quint32(bytes.size() + 1));
        const qsizetype length = qsizetype(random() % 20) + 1;
        switch (random() % 3) {
        case 0:
            for (qsizetype k = at; k < std::min(bytes.size(), at + length); ++k)
                bytes[k] = char(bytes[k] ^ 0x5A);
            break;
        case 1:
            bytes.insert(at, RandomBytes(length, seed + unsigned(i)));
            break;
        default:
            bytes.remove(at, length);
            break;
        }
    }
    return bytes;
}

} // namespace

// Each target comes back exactly from the base and its changes; a target a few changes away
// from its base takes a few bytes a change, whatever the size of either.
TEST(ByteDelta, MakesEachTargetAgainFromItsBase)
{
    const QByteArray records = Records(20000, 1); // about 1.3 MB
    const qsizetype middle = records.size() / 2;
    QByteArray moved = records;
    moved.insert(100, records.mid(middle, 3000));
    moved.remove(middle + 3000, 3000);
    QByteArray fewBytes = records;
    fewBytes[middle] = char(fewBytes[middle] + 1);
    fewBytes[middle + 3] = char(fewBytes[middle + 3] + 1);
    struct Case {
        const char* what;
        QByteArray base, target;
        qsizetype atMost; // the size the changes may take; -1: any
    };
    const Case cases[] = {
        {"both empty", {}, {}, 8},
        {"from nothing", {}, QByteArray("un état"), 16},
        {"to nothing", records, {}, 16},
        {"identical", records, records, 16},
        {"a few bytes changed", records, fewBytes, 32},
        {"inserted at the start", records, QByteArray("nouveau") + records, 32},
        {"inserted in the middle", records, records.left(middle) + "nouveau" + records.mid(middle), 32},
        {"inserted at the end", records, records + "nouveau", 32},
        {"taken out at the start", records, records.mid(70), 32},
        {"taken out in the middle", records, records.left(middle) + records.mid(middle + 700), 32},
        {"taken out at the end", records, records.left(records.size() - 70), 32},
        {"the count at the front and a record taken out",
         records, QByteArray("\x02") + records.mid(1, middle) + records.mid(middle + 90), 48},
        {"a stretch moved ahead", records, moved, 128},
        {"fifty scattered edits", records, Edited(records, 50, 7), 50 * 48},
        {"fully different", RandomBytes(5000, 2), RandomBytes(6000, 3), -1},
        {"shorter than a block", QByteArray("abc"), QByteArray("abd"), 16},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> delta = EncodeDelta(c.base, c.target, c.target.size() + 64);
        ASSERT_TRUE(delta.has_value()) << c.what;
        if (c.atMost >= 0) {
            EXPECT_LE(delta->size(), c.atMost) << c.what;
        }
        const std::optional<QByteArray> back = ApplyDelta(c.base, *delta);
        ASSERT_TRUE(back.has_value()) << c.what;
        EXPECT_TRUE(*back == c.target) << c.what;
        // Into a buffer that holds it, which is not moved.
        QByteArray buffer(c.target.size() + 100, 'x');
        const char* data = buffer.constData();
        const std::optional<QByteArray> into = ApplyDelta(c.base, *delta, std::move(buffer));
        ASSERT_TRUE(into.has_value()) << c.what;
        EXPECT_TRUE(*into == c.target) << c.what;
        EXPECT_EQ(into->constData(), data) << c.what;
    }
}

// Changes larger than allowed are refused (the caller keeps the state another way).
TEST(ByteDelta, RefusesChangesPastTheLimit)
{
    const QByteArray base = Records(2000, 4);
    EXPECT_FALSE(EncodeDelta(base, RandomBytes(base.size(), 5), base.size() / 32).has_value());
    EXPECT_FALSE(EncodeDelta(base, Edited(base, 400, 6), 400).has_value());
    EXPECT_TRUE(EncodeDelta(base, Edited(base, 4, 6), 400).has_value());
}

// Changes applied to another base, cut short or damaged give nothing or the target, never a
// read outside either.
TEST(ByteDelta, RefusesChangesThatDoNotFit)
{
    const QByteArray base = Records(300, 8);
    const QByteArray target = Edited(base, 5, 9);
    const QByteArray delta = *EncodeDelta(base, target, target.size());
    EXPECT_FALSE(ApplyDelta(base.left(base.size() - 1), delta).has_value());
    for (qsizetype cut = 0; cut < delta.size(); ++cut) {
        const std::optional<QByteArray> back = ApplyDelta(base, delta.left(cut));
        EXPECT_TRUE(!back || *back == target) << cut;
    }
    for (qsizetype at = 0; at < delta.size(); ++at) {
        QByteArray damaged = delta;
        damaged[at] = char(damaged[at] ^ 0xC3);
        const std::optional<QByteArray> back = ApplyDelta(base, damaged);
        if (back) {
            EXPECT_EQ(back->size(), target.size()) << at;
        }
    }
}
