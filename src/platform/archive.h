#pragma once
// Reader and writer of the model file's byte format (also the undo snapshots and the
// clipboard stream). Every value is little-endian:
//
//   int      ar << qint32(v)   /  ar >> v,  ar.ReadInt()       4 bytes, signed
//   WORD     ar.WriteWord(v)   /  ar.ReadWord()                 2 bytes: low half of v on
//            ar << quint16(w)  /  ar >> w                         writing, widened without
//                                                                 sign on reading
//   DWORD    ar << quint32(v)  /  ar >> v                       4 bytes, unsigned
//   BYTE     ar << quint8(v)   /  ar >> v,  ar.ReadByte()       1 byte
//   double   ar << d           /  ar >> d,  ar.ReadDouble()     8 bytes IEEE
//   raw      ar.WriteRaw(p, n) /  ar.ReadRaw(p, n)              n bytes as they are
//   count    ar.WriteCount(n)  /  ar.ReadCount(minItemBytes)    WORD, or 0xFFFF + DWORD,
//                                                               or + 0xFFFFFFFF + 64 bits
//   text     ar.WriteString(s) /  ar.ReadString(),  ar << s / ar >> s
//   texts    ar.WriteStringList(l) / ar.ReadStringList()        count, then each text
//   object   ar.WriteObject(obj)   / ar.ReadObject<T>()         class tag, then the
//                                                               object's Serialize
//   objects  ar.WriteObjectList(range) / ar.ReadObjectList<T>() count, then each object
//
// A record's Serialize tests IsStoring() and writes or reads its items in one order.
// Reading is bounds-checked throughout: a stream that ends early throws
// ArchiveError(EndOfFile), anything a writer cannot have produced (unknown or unexpected
// class, other schema, null or back-reference tag, impossible count) throws
// ArchiveError(BadFormat), and so does writing into a loading archive or reading from a
// storing one. A write the device refuses throws ArchiveError(WriteFailed).
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/archive_error.h"
#include "platform/archive_mark.h"
#include "platform/object.h"

class CZizarirDoc;
class QIODevice;
struct SerialClass;

class Archive
{
public:
    // Storing into `device`, already open for writing (a QFile, QSaveFile, QBuffer...).
    explicit Archive(QIODevice* device);
    // Storing into memory; TakeData() then gives the bytes written.
    Archive();
    // Loading from `data`.
    explicit Archive(const QByteArray& data);
    // Loading: the table of the objects and classes read, by index, goes into the room of
    // `room` (left by an earlier reading, see TakeIndexRoom) rather than growing afresh
    // over a stream of many records.
    using IndexRoom = std::vector<const SerialClass*>;
    void UseIndexRoom(IndexRoom room);
    // The table, for another reading once this one is done.
    IndexRoom TakeIndexRoom() { return std::move(m_loadedIndexes); }
    // Storing that keeps nothing and only compares: each write must repeat `reference` at
    // its place, or it throws Archive::Differs (the rest is not written). After a whole
    // stream, RepeatedWhole() tells whether it was `reference` to the end.
    struct Differs {};
    struct CompareWith {};
    Archive(CompareWith, const QByteArray& reference);
    bool RepeatedWhole() const { return m_comparing && !m_differs && m_used == m_reference.size(); }
    // Comparing an object's record with the record `reference` begins with: passes over the
    // class tag that stands first there, naming the class or referring to it (the same object
    // at the same place in the same stream is tagged alike), for the object's own writing to
    // be compared with the rest. False when no class tag stands there.
    bool PassClassTag();
    ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // The document being written or read, set by the document; records consult it.
    CZizarirDoc* GetDocument() const { return m_document; }
    void SetDocument(CZizarirDoc* document) { m_document = document; }

    // The version of the stream being read (the document sets it once known); 0 until set.
    int GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(int version) { m_fileVersion = version; }

    // Storing: the writer made sure that no object is written twice (the list written was
    // checked once), so WriteObject does not look each one up among those written before.
    bool ObjectsKnownDistinct() const { return m_objectsKnownDistinct; }
    void SetObjectsKnownDistinct(bool distinct) { m_objectsKnownDistinct = distinct; }

    // Storing into memory: makes room for `bytes` at once (a snapshot about the size of
    // the previous one), sparing the growth copies.
    void Reserve(qsizetype bytes);
    // Storing into memory, before the first write: writes into `buffer`'s storage (a
    // discarded snapshot's), whose pages are already mapped, instead of fresh memory.
    void ReuseBuffer(QByteArray buffer);
    // The bytes written by a memory-storing archive (empty for the other forms), trimmed
    // of most unused capacity; the archive is left empty.
    QByteArray TakeData();

    // Storing into memory, or loading: where the stream stands, and what a record written
    // from here depends on besides its own state (the object numbering and the classes
    // already named). A record written at an equal mark comes out as the same bytes; a
    // record read between two marks stands where a writer at the first would write it.
    using Mark = ArchiveMark;
    Mark Position() const
    {
        return m_storing ? Mark{m_used, m_nextIndex, m_classDigest}
                         : Mark{m_pos, quint32(m_loadedIndexes.size()), m_classDigest};
    }
    // Leaves room for `size` bytes of records written earlier at an equal mark, with the
    // `indices` object numbers they took (they named no class of their own): the caller
    // copies them in later at the offset answered, into StoredBytes(). A stream being
    // written into memory only.
    qsizetype ReserveRecorded(qsizetype size, quint32 indices);
    // The bytes written so far into memory, valid until the next write.
    char* StoredBytes() { return m_memory.data(); }

    // What the bytes of the next objects written depend on besides the objects themselves:
    // the classes named so far and the numbering. A list of objects can so be written in
    // runs by several archives at once, each starting from the context the objects before
    // its run leave (found with Skip, without writing them): the runs' bytes put one after
    // the other are the stream one archive would have written.
    class ObjectContext {
    public:
        // What writing `object` changes in the context.
        void Skip(const CObject& object);

    private:
        friend class Archive;
        struct Named {
            const std::type_info* type;
            const SerialClass* serialClass;
            quint32 index;
        };
        std::vector<Named> m_classes;
        quint32 m_nextIndex = 1;
        quint64 m_digest = 0;
    };
    ObjectContext Context() const;
    // Storing into memory: continues from `context`, the objects before this archive's
    // being written elsewhere.
    void SetContext(const ObjectContext& context);
    // Storing into memory: makes room at the end for `size` bytes written from this
    // archive's context by other archives, the last of which stood at `after` once written;
    // gives where they go, for the caller to copy them there before the next write.
    char* AppendRun(qsizetype size, const ObjectContext& after);
    // The bytes written by a memory-storing archive in their buffer as it is, spare room
    // included (a scratch buffer used again); the archive is left empty.
    QByteArray TakeBuffer();

    // Loading: bytes not read yet.
    qsizetype BytesLeft() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return BytesLeft() == 0; }

    // In line: a record writes its fields one by one, each a store of a few bytes.
    Archive& operator<<(quint8 value) { return PutLittleEndian(value); }
    Archive& operator<<(quint16 value) { return PutLittleEndian(value); }
    Archive& operator<<(qint32 value) { return PutLittleEndian(value); }
    Archive& operator<<(quint32 value) { return PutLittleEndian(value); }
    Archive& operator<<(double value) { return PutLittleEndian(std::bit_cast<quint64>(value)); }
    Archive& operator<<(const QString& text) { WriteString(text); return *this; }
    // Types whose width in the stream would be a guess: say which one is meant.
    Archive& operator<<(bool) = delete;
    Archive& operator<<(char) = delete;
    Archive& operator<<(qint16) = delete;
    Archive& operator<<(float) = delete;
    Archive& operator<<(long) = delete;
    Archive& operator<<(unsigned long) = delete;

    Archive& operator>>(quint8& value) { value = ReadByte(); return *this; }
    Archive& operator>>(quint16& value);
    Archive& operator>>(qint32& value) { value = ReadInt(); return *this; }
    Archive& operator>>(quint32& value);
    Archive& operator>>(double& value) { value = ReadDouble(); return *this; }
    Archive& operator>>(QString& text) { text = ReadString(); return *this; }

    void WriteWord(int value) { *this << quint16(value); }

    quint8 ReadByte() { return quint8(*Take(1)); }
    int ReadWord() { return Read16(); }
    qint32 ReadInt() { return qFromLittleEndian<qint32>(Take(4)); }
    double ReadDouble();

    // Positions, offsets and sizes of the drawing: the largest sheet is 20000 units, and
    // a value far beyond any sheet (a damaged stream) is refused (BadFormat) so that the
    // layout arithmetic on it never overflows.
    static constexpr qint32 kCoordinateLimit = 100000;
    qint32 ReadCoordinate() { return CheckCoordinate(ReadInt()); }
    static qint32 CheckCoordinate(qint32 value);

    void WriteRaw(const void* data, qsizetype size) { Put(data, size); }
    // Fills `size` bytes or throws EndOfFile.
    void ReadRaw(void* data, qsizetype size);

    void WriteCount(quint64 count);
    // A count of items that each take at least `minItemBytes` bytes (1 at least) in what
    // follows: a count that cannot fit in the bytes left is refused (BadFormat) before
    // anything is allocated for it.
    qsizetype ReadCount(qsizetype minItemBytes = 1);

    // Always written as UTF-16; read as UTF-16 or, without the marker, as 8-bit
    // Windows-1252 characters.
    void WriteString(const QString& text);
    QString ReadString();

    void WriteStringList(const QStringList& texts);
    QStringList ReadStringList();

    // The object's class must be registered (class_registry.h); an object is stored at
    // most once per archive.
    void WriteObject(CObject& object);

    // Creates the object through the class registry and reads its record. Refused: a class
    // that is not registered, is not a T, or has another schema; a null tag; a tag
    // referring back to an earlier object; an unknown class index.
    template<class T>
    std::unique_ptr<T> ReadObject();

    // Loading: when the next bytes repeat `record`, one object's record as another archive
    // wrote it, and its class tag stands here for `object`'s class, passes over them as
    // reading the record would (the class named, the object's number taken) and returns
    // true; otherwise reads nothing and returns false.
    bool SkipRecordAs(const CObject& object, QByteArrayView record);
    // Loading: the same for a record known to repeat one of `size` bytes: only its class
    // tag is read.
    bool SkipKnownRecordAs(const CObject& object, qsizetype size);
    // Loading: when the next bytes repeat `bytes` (values alone, no object), passes over
    // them and returns true; otherwise reads nothing and returns false.
    bool SkipRepeated(QByteArrayView bytes);
    // Loading: the same for bytes known to repeat some `size` bytes: passed over unread.
    bool SkipKnownRepeated(qsizetype size);

    // `objects` holds pointers or smart pointers to objects.
    template<class Range>
    void WriteObjectList(const Range& objects);

    template<class T>
    std::vector<std::unique_ptr<T>> ReadObjectList();
    // Hands each object to `sink(std::unique_ptr<T>)` as soon as it is read.
    template<class T, class Sink>
    void ReadObjectList(Sink&& sink);

private:
    using Accepts = bool (*)(const CObject*);

    void CheckStoring() const;
    void CheckLoading() const;
    // The common case in line: a small write into memory that fits; the others (growing,
    // comparing, a device, a stream being read) out of line.
    void Put(const void* data, qsizetype size)
    {
        if (m_storing && !m_device && size > 0 && m_used + size <= m_memory.size()) [[likely]] {
            std::memcpy(m_memory.data() + m_used, data, std::size_t(size));
            m_used += size;
            return;
        }
        PutElsewhere(data, size);
    }
    void PutElsewhere(const void* data, qsizetype size);
    template <typename T>
    Archive& PutLittleEndian(T value)
    {
        const T le = qToLittleEndian(value);
        Put(&le, sizeof le);
        return *this;
    }
    // The next `size` bytes read. A record reads its fields one by one, so the common case
    // stays in line; a stream being written, or too short, is refused out of line.
    const char* Take(qsizetype size)
    {
        if (m_storing || size < 0 || size > BytesLeft()) [[unlikely]]
            RefuseTake();
        const char* bytes = m_data.constData() + m_pos;
        m_pos += size;
        return bytes;
    }
    [[noreturn]] void RefuseTake() const;
    quint16 Read16() { return qFromLittleEndian<quint16>(Take(2)); }
    quint32 Read32() { return qFromLittleEndian<quint32>(Take(4)); }
    quint64 Read64() { return qFromLittleEndian<quint64>(Take(8)); }
    quint32 NextIndex();
    void WriteClassTag(quint32 classIndex);
    std::unique_ptr<CObject> ReadTaggedObject(Accepts accepts);
    // A new-class tag read: the class takes the next index.
    void NoteClassRead(const SerialClass* serialClass);
    // The class a new-class tag names (its schema and name read); null for one unknown.
    const SerialClass* ReadClassName();
    // The class an object tag read as `tag` (and what follows a 32-bit one) refers to; null
    // for a tag that refers to none.
    const SerialClass* ReadClassReference(quint16 tag);
    // An object tag read as `tag` in its 32-bit form, reading what follows a 32-bit one.
    quint32 ReadWideTag(quint16 tag);

    bool m_storing;
    CZizarirDoc* m_document = nullptr;
    int m_fileVersion = 0;

    // Storing.
    QIODevice* m_device = nullptr; // null: into m_memory
    QByteArray m_memory;
    qsizetype m_used = 0; // bytes of m_memory written so far (compared, when comparing)
    bool m_comparing = false;
    bool m_differs = false;
    QByteArray m_reference;
    // The classes written so far, found by the object's type: a model has about a dozen,
    // so a short list looked through is quicker than the registry's locked lookup.
    // Each with its index in the stream.
    using StoredClass = ObjectContext::Named;
    std::vector<StoredClass> m_storedClasses;
    QSet<const CObject*> m_storedObjects;
    bool m_objectsKnownDistinct = false;
    quint32 m_nextIndex = 1; // shared by classes and objects, in order of first appearance
    quint64 m_classDigest = 0; // storing or loading

    // Loading.
    QByteArray m_data;
    qsizetype m_pos = 0;
    // Index -> class, null for the indexes taken by objects (and for 0). Classes and
    // objects share one counter, from 1, in order of first appearance.
    std::vector<const SerialClass*> m_loadedIndexes;
};

template<class T>
std::unique_ptr<T> Archive::ReadObject()
{
    std::unique_ptr<CObject> object = ReadTaggedObject(
        [](const CObject* candidate) { return dynamic_cast<const T*>(candidate) != nullptr; });
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

template<class Range>
void Archive::WriteObjectList(const Range& objects)
{
    WriteCount(quint64(std::size(objects)));
    for (const auto& object : objects)
        WriteObject(*object);
}

template<class T>
std::vector<std::unique_ptr<T>> Archive::ReadObjectList()
{
    std::vector<std::unique_ptr<T>> objects;
    ReadObjectList<T>([&objects](std::unique_ptr<T> object) {
        objects.push_back(std::move(object));
    });
    return objects;
}

template<class T, class Sink>
void Archive::ReadObjectList(Sink&& sink)
{
    // Each object takes at least its 2-byte tag.
    const qsizetype count = ReadCount(2);
    for (qsizetype i = 0; i < count; ++i)
        sink(ReadObject<T>());
}

// Runs `write(archive)` on a memory-storing archive and returns the bytes.
template<class Write>
QByteArray StoreToBytes(Write&& write)
{
    Archive ar;
    write(ar);
    return ar.TakeData();
}
