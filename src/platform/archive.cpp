#include "platform/archive.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <typeinfo>

#include <sys/mman.h>

#include "platform/class_registry.h"

namespace {

// Class tags of the object stream.
constexpr quint16 NEW_CLASS_TAG = 0xFFFF;
constexpr quint16 CLASS_TAG = 0x8000;
constexpr quint16 BIG_TAG = 0x7FFF;          // a 32-bit tag follows
constexpr quint32 BIG_CLASS_TAG = 0x80000000;
constexpr quint32 MAX_INDEX = 0x7FFFFFFF;

// The digest of the classes named so far, once the class of type hash `type` is named at
// `index` (read or written alike).
quint64 DigestWithClass(quint64 digest, std::size_t type, quint32 index)
{
    return digest * 1000003u + quint64(type) + index;
}

// Text marker: the byte 0xFF then this WORD announce UTF-16 units.
constexpr quint16 UNICODE_MARK = 0xFFFE;

[[noreturn]] void fail(ArchiveError::Kind kind)
{
    throw ArchiveError(kind);
}

QString fromWindows1252(const char* bytes, qsizetype size)
{
    if (std::all_of(bytes, bytes + size, [](char c) { return quint8(c) < 0x80; }))
        return QString::fromLatin1(bytes, size);
    // Old files hold texts in the Windows ANSI code page: 0x80-0x9F are €, ’, Œ..., not
    // the C1 controls of Latin-1.
    QStringDecoder decoder("windows-1252");
    return decoder.decode(QByteArrayView(bytes, size));
}

// A buffer of megabytes is mapped page by page on first write; large pages spare most
// of those faults.
void AdviseHugePages(char* data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
    if (size < qsizetype(2 * kHuge))
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace

Archive::Archive(QIODevice* device)
    : m_storing(true)
    , m_device(device)
{
}

Archive::Archive()
    : m_storing(true)
{
}

Archive::Archive(const QByteArray& data)
    : m_storing(false)
    , m_data(data)
{
    m_loadedIndexes.push_back(nullptr); // index 0 is the null tag
}

void Archive::UseIndexRoom(IndexRoom room)
{
    room.assign(m_loadedIndexes.cbegin(), m_loadedIndexes.cend());
    m_loadedIndexes.swap(room);
}

Archive::Archive(CompareWith, const QByteArray& reference)
    : m_storing(true)
    , m_comparing(true)
    , m_reference(reference)
{
}

Archive::~Archive() = default;

bool Archive::PassClassTag()
{
    if (!m_comparing || m_used != 0)
        return false;
    Archive reference(m_reference);
    try {
        const quint16 tag = reference.Read16();
        if (tag == NEW_CLASS_TAG) {
            if (!reference.ReadClassName())
                return false;
        } else if (!(reference.ReadWideTag(tag) & BIG_CLASS_TAG)) {
            return false;
        }
    } catch (const ArchiveError&) {
        return false;
    }
    m_used = reference.m_pos;
    return true;
}

void Archive::CheckStoring() const
{
    if (!m_storing)
        fail(ArchiveError::Kind::BadFormat);
}

void Archive::CheckLoading() const
{
    if (m_storing)
        fail(ArchiveError::Kind::BadFormat);
}

// ---- Writing

void Archive::Reserve(qsizetype bytes)
{
    if (!m_device && bytes > m_memory.size()) {
        m_memory.resize(bytes);
        AdviseHugePages(m_memory.data(), m_memory.size());
    }
}

void Archive::ReuseBuffer(QByteArray buffer)
{
    if (m_device || m_used != 0 || !buffer.isDetached())
        return;
    m_memory = std::move(buffer);
    m_memory.resize(m_memory.capacity());
}

QByteArray Archive::TakeBuffer()
{
    m_memory.truncate(m_used);
    QByteArray data = std::move(m_memory);
    m_memory = QByteArray();
    m_used = 0;
    return data;
}

QByteArray Archive::TakeData()
{
    // Snapshots are kept on the undo stack: give back what the doubling left unused, but
    // for a sixteenth, so that the buffer, reused for the next snapshot, holds a model
    // grown by a few bytes without being copied into a larger one.
    if (m_memory.capacity() > m_used + m_used / 8) {
        m_memory.truncate(m_used + m_used / 16);
        m_memory.squeeze();
    }
    return TakeBuffer();
}

void Archive::PutElsewhere(const void* data, qsizetype size)
{
    CheckStoring();
    if (size <= 0)
        return;
    if (m_comparing) {
        if (size > m_reference.size() - m_used
            || std::memcmp(m_reference.constData() + m_used, data, size_t(size)) != 0) {
            m_differs = true;
            throw Differs{};
        }
        m_used += size;
        return;
    }
    if (!m_device) {
        // The buffer grows by doubling and only m_used of it holds data: resizing a
        // QByteArray for every small write costs more than the copy itself.
        if (m_used + size > m_memory.size())
            m_memory.resize(std::max(2 * m_memory.size(), m_used + size + 256));
        std::memcpy(m_memory.data() + m_used, data, size_t(size));
        m_used += size;
        return;
    }
    if (m_device->write(static_cast<const char*>(data), size) != size)
        throw ArchiveError(ArchiveError::Kind::WriteFailed, m_device->errorString());
}

void Archive::WriteCount(quint64 count)
{
    if (count < 0xFFFF) {
        *this << quint16(count);
        return;
    }
    *this << quint16(0xFFFF);
    if (count < 0xFFFFFFFF) {
        *this << quint32(count);
        return;
    }
    *this << quint32(0xFFFFFFFF);
    PutLittleEndian(count);
}

void Archive::WriteString(const QString& text)
{
    const qsizetype length = text.size();
    // The marker and the length in one write: most texts are short.
    uchar head[10] = {0xFF};
    qToLittleEndian<quint16>(UNICODE_MARK, head + 1);
    qsizetype headSize = 4;
    if (length < 0xFF) {
        head[3] = uchar(length);
    } else {
        head[3] = 0xFF;
        if (length < 0xFFFE) {
            qToLittleEndian<quint16>(quint16(length), head + 4);
            headSize = 6;
        } else {
            qToLittleEndian<quint16>(0xFFFF, head + 4);
            qToLittleEndian<quint32>(quint32(length), head + 6);
            headSize = 10;
        }
    }
    Put(head, headSize);
    if (length == 0)
        return; // most texts of a record are empty
    // constData(), not utf16(): the latter copies literals and empty strings to give them
    // a terminating null, which is not written.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    Put(text.constData(), length * 2);
#else
    QByteArray units(length * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.constData(), length, units.data());
    Put(units.constData(), units.size());
#endif
}

qsizetype Archive::ReserveRecorded(qsizetype size, quint32 indices)
{
    CheckStoring();
    Q_ASSERT(!m_device && !m_comparing);
    if (quint64(m_nextIndex) + indices > quint64(MAX_INDEX) + 1)
        fail(ArchiveError::Kind::BadFormat);
    const qsizetype at = m_used;
    if (m_used + size > m_memory.size())
        m_memory.resize(std::max(2 * m_memory.size(), m_used + size + 256));
    m_used += size;
    m_nextIndex += indices;
    return at;
}

void Archive::WriteStringList(const QStringList& texts)
{
    WriteCount(quint64(texts.size()));
    for (const QString& text : texts)
        WriteString(text);
}

Archive::ObjectContext Archive::Context() const
{
    ObjectContext context;
    context.m_classes = m_storedClasses;
    context.m_nextIndex = m_nextIndex;
    context.m_digest = m_classDigest;
    return context;
}

void Archive::SetContext(const ObjectContext& context)
{
    CheckStoring();
    m_storedClasses = context.m_classes;
    m_nextIndex = context.m_nextIndex;
    m_classDigest = context.m_digest;
}

char* Archive::AppendRun(qsizetype size, const ObjectContext& after)
{
    CheckStoring();
    if (m_device || m_comparing || size < 0 || after.m_nextIndex > MAX_INDEX + 1)
        fail(ArchiveError::Kind::BadFormat);
    if (m_used + size > m_memory.size())
        m_memory.resize(std::max(2 * m_memory.size(), m_used + size + 256));
    char* room = m_memory.data() + m_used;
    m_used += size;
    SetContext(after);
    return room;
}

void Archive::ObjectContext::Skip(const CObject& object)
{
    // As WriteObject numbers them: a class at its first object, then the object.
    const std::type_info& type = typeid(object);
    const bool known = std::any_of(m_classes.cbegin(), m_classes.cend(), [&type](const Named& named) { return *named.type == type; });
    if (!known) {
        // A class the registry does not know makes the run that writes it fail.
        if (const SerialClass* serialClass = ClassRegistry::Instance().FindByType(type)) {
            m_classes.push_back({&type, serialClass, m_nextIndex});
            m_digest = DigestWithClass(m_digest, type.hash_code(), m_nextIndex);
        }
        ++m_nextIndex;
    }
    ++m_nextIndex;
}

quint32 Archive::NextIndex()
{
    if (m_nextIndex > MAX_INDEX)
        fail(ArchiveError::Kind::BadFormat);
    return m_nextIndex++;
}

void Archive::WriteClassTag(quint32 classIndex)
{
    if (classIndex < BIG_TAG)
        *this << quint16(CLASS_TAG | classIndex);
    else
        *this << BIG_TAG << quint32(BIG_CLASS_TAG | classIndex);
}

void Archive::WriteObject(CObject& object)
{
    CheckStoring();
    const std::type_info& type = typeid(object);
    // One class has one type_info in the program: its address is compared first, and the
    // names only when that finds none.
    auto known = std::find_if(m_storedClasses.cbegin(), m_storedClasses.cend(),
                              [&type](const StoredClass& stored) { return stored.type == &type; });
    if (known == m_storedClasses.cend())
        known = std::find_if(m_storedClasses.cbegin(), m_storedClasses.cend(),
                             [&type](const StoredClass& stored) { return *stored.type == type; });
    const SerialClass* serialClass =
        known != m_storedClasses.cend() ? known->serialClass : ClassRegistry::Instance().FindByType(type);
    // Neither can be read back: refuse to write them rather than produce a broken file.
    if (!serialClass)
        fail(ArchiveError::Kind::BadFormat);
    if (!m_objectsKnownDistinct) {
        const qsizetype stored = m_storedObjects.size();
        m_storedObjects.insert(&object);
        if (m_storedObjects.size() == stored)
            fail(ArchiveError::Kind::BadFormat);
    }

    if (known != m_storedClasses.cend()) {
        WriteClassTag(known->index);
    } else {
        *this << NEW_CLASS_TAG << serialClass->schema << quint16(serialClass->name.size());
        WriteRaw(serialClass->name.constData(), serialClass->name.size());
        m_storedClasses.push_back({&type, serialClass, NextIndex()});
        m_classDigest = DigestWithClass(m_classDigest, type.hash_code(), m_storedClasses.back().index);
    }
    NextIndex(); // the object's own index
    object.Serialize(*this);
}

// ---- Reading

void Archive::RefuseTake() const
{
    CheckLoading();
    fail(ArchiveError::Kind::EndOfFile);
}

qint32 Archive::CheckCoordinate(qint32 value)
{
    if (value < -kCoordinateLimit || value > kCoordinateLimit)
        throw ArchiveError(ArchiveError::Kind::BadFormat);
    return value;
}

double Archive::ReadDouble()
{
    return std::bit_cast<double>(Read64());
}

Archive& Archive::operator>>(quint16& value)
{
    value = Read16();
    return *this;
}

Archive& Archive::operator>>(quint32& value)
{
    value = Read32();
    return *this;
}

void Archive::ReadRaw(void* data, qsizetype size)
{
    if (size > 0)
        std::memcpy(data, Take(size), size_t(size));
}

qsizetype Archive::ReadCount(qsizetype minItemBytes)
{
    quint64 count = Read16();
    if (count == 0xFFFF) {
        count = Read32();
        if (count == 0xFFFFFFFF)
            count = Read64();
    }
    const quint64 itemBytes = quint64(std::max<qsizetype>(minItemBytes, 1));
    if (count > quint64(BytesLeft()) / itemBytes)
        fail(ArchiveError::Kind::BadFormat);
    return qsizetype(count);
}

QString Archive::ReadString()
{
    // The long forms of a length: WORD below 0xFFFF, else DWORD, else 64 bits.
    const auto longLength = [this](quint16 word) -> quint64 {
        if (word < 0xFFFF)
            return word;
        const quint32 dword = Read32();
        return dword < 0xFFFFFFFF ? dword : Read64();
    };

    bool unicode = false;
    quint64 length = ReadByte();
    if (length == 0xFF) {
        const quint16 word = Read16();
        if (word == UNICODE_MARK) {
            unicode = true;
            length = ReadByte();
            if (length == 0xFF)
                length = longLength(Read16());
        } else {
            length = longLength(word);
        }
    }

    const quint64 unitBytes = unicode ? 2 : 1;
    if (length > quint64(BytesLeft()) / unitBytes)
        fail(ArchiveError::Kind::EndOfFile);
    const qsizetype size = qsizetype(length);
    const char* bytes = Take(size * qsizetype(unitBytes));
    if (!unicode)
        return fromWindows1252(bytes, size);
    if (size == 0)
        return QString::fromLatin1("", 0); // empty, not null, and nothing allocated
    QString text(size, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes, size, text.data());
    return text;
}

QStringList Archive::ReadStringList()
{
    // The shortest text is one length byte.
    const qsizetype count = ReadCount(1);
    QStringList texts;
    texts.reserve(std::min<qsizetype>(count, 1024)); // a damaged count cannot inflate memory
    for (qsizetype i = 0; i < count; ++i)
        texts.append(ReadString());
    return texts;
}

const SerialClass* Archive::ReadClassName()
{
    const quint16 schema = Read16();
    const quint16 nameLength = Read16();
    if (nameLength > BytesLeft())
        return nullptr;
    const char* name = Take(nameLength);
    const SerialClass* serialClass = ClassRegistry::Instance().FindByName(QByteArrayView(name, nameLength));
    return serialClass && schema == serialClass->schema ? serialClass : nullptr;
}

quint32 Archive::ReadWideTag(quint16 tag)
{
    return tag == BIG_TAG ? Read32() : (quint32(tag & CLASS_TAG) << 16) | (tag & ~CLASS_TAG);
}

const SerialClass* Archive::ReadClassReference(quint16 tag)
{
    // A null tag (0), and a tag without the class bit (a reference back to an object
    // already read), are never written for the model: refused.
    const quint32 fullTag = ReadWideTag(tag);
    if (!(fullTag & BIG_CLASS_TAG))
        return nullptr;
    const quint32 index = fullTag & ~BIG_CLASS_TAG;
    if (index == 0 || index >= m_loadedIndexes.size())
        return nullptr;
    return m_loadedIndexes[index];
}

void Archive::NoteClassRead(const SerialClass* serialClass)
{
    m_classDigest = DigestWithClass(m_classDigest, serialClass->type.hash_code(), quint32(m_loadedIndexes.size()));
    m_loadedIndexes.push_back(serialClass);
}

bool Archive::SkipRepeated(QByteArrayView bytes)
{
    CheckLoading();
    if (bytes.size() > BytesLeft() || std::memcmp(m_data.constData() + m_pos, bytes.data(), std::size_t(bytes.size())) != 0)
        return false;
    m_pos += bytes.size();
    return true;
}

bool Archive::SkipKnownRepeated(qsizetype size)
{
    CheckLoading();
    if (size < 0 || size > BytesLeft())
        return false;
    m_pos += size;
    return true;
}

bool Archive::SkipRecordAs(const CObject& object, QByteArrayView record)
{
    CheckLoading();
    if (record.size() < 2 || record.size() > BytesLeft())
        return false;
    // The class tag may refer to the class under another number here than where the record
    // was written: the number follows the order in which the classes were first named. A
    // class named in one and referred to in the other differs in more than the tag.
    const char* here = m_data.constData() + m_pos;
    const quint16 tag = qFromLittleEndian<quint16>(here);
    const quint16 recordTag = qFromLittleEndian<quint16>(record.data());
    if ((tag != recordTag && (tag == NEW_CLASS_TAG || recordTag == NEW_CLASS_TAG))
        || std::memcmp(here + 2, record.data() + 2, std::size_t(record.size() - 2)) != 0)
        return false;
    return SkipKnownRecordAs(object, record.size());
}

bool Archive::SkipKnownRecordAs(const CObject& object, qsizetype size)
{
    CheckLoading();
    if (size < 2 || size > BytesLeft())
        return false;
    const qsizetype start = m_pos;
    const quint16 tag = Read16();
    const bool named = tag == NEW_CLASS_TAG;
    const SerialClass* serialClass = named ? ReadClassName() : ReadClassReference(tag);
    if (!serialClass || serialClass->type != std::type_index(typeid(object)) || m_pos > start + size) {
        m_pos = start;
        return false;
    }
    m_pos = start + size;
    if (named)
        NoteClassRead(serialClass);
    m_loadedIndexes.push_back(nullptr);
    return true;
}

std::unique_ptr<CObject> Archive::ReadTaggedObject(Accepts accepts)
{
    const quint16 tag = Read16();
    const SerialClass* serialClass = nullptr;
    if (tag == NEW_CLASS_TAG) {
        serialClass = ReadClassName();
        if (!serialClass)
            fail(ArchiveError::Kind::BadFormat);
        NoteClassRead(serialClass);
    } else {
        serialClass = ReadClassReference(tag);
        if (!serialClass)
            fail(ArchiveError::Kind::BadFormat);
    }

    // The class must belong where it is read, before its record is trusted.
    std::unique_ptr<CObject> object = serialClass->create();
    if (!accepts(object.get()))
        fail(ArchiveError::Kind::BadFormat);
    m_loadedIndexes.push_back(nullptr);
    object->Serialize(*this);
    return object;
}
