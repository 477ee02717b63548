#pragma once
// The element list written and read as a model file stores it, the model file itself, and
// the elements of one exact class, for the element tests.
#include <QByteArray>
#include <QList>

#include <typeinfo>

#include "common/constants.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"

// The whole element list of `doc` written as an element stream of the current version.
inline QByteArray SaveElementStream(CZizarirDoc& doc)
{
    Archive out;
    out.SetDocument(&doc);
    out.SetFileVersion(MODEL_FILE_VERSION);
    doc.WriteElementStream(out, doc.m_objets);
    return out.TakeData();
}

// The model file of a document.
inline QByteArray SaveModelFile(CZizarirDoc& doc)
{
    Archive out;
    out.SetDocument(&doc);
    doc.Serialize(out);
    return out.TakeData();
}

// Reads a stream of a given version into `target`, which takes the elements.
inline ObjectList LoadElementStream(CZizarirDoc& target, const QByteArray& bytes, int version = MODEL_FILE_VERSION)
{
    Archive in(bytes);
    in.SetFileVersion(version);
    ObjectList read = target.ReadElementStream(in);
    target.m_objets = read;
    return read;
}

// The elements whose class is exactly T.
template <typename T>
QList<T*> OfClass(const ObjectList& elements)
{
    QList<T*> found;
    for (CDrawObj* e : elements)
        if (auto* t = dynamic_cast<T*>(e); t && typeid(*e) == typeid(T))
            found.append(t);
    return found;
}
