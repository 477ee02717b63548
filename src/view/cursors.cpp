/*
 * Turns a document's cursor record into a Qt cursor. The record's flag chooses between two routes:
 * a system name looked up in a fixed map of shapes, or a resource number looked up in a table of
 * pictures and then loaded. Loaded pictures stay in a cache for the life of the program. Whatever
 * cannot be resolved ends as the arrow, so a caller gets a usable cursor without checking for
 * failure.
 */
#include "view/cursors.h"

#include <QHash>
#include <QPixmap>

#include "model/zizarir_doc.h"

// Resources of a static library are registered by name, outside any namespace.
static void InitCursorResources() { Q_INIT_RESOURCE(cursors); }

namespace {

struct CursorPicture {
    int id;
    const char* file;
    int hotX, hotY;
};

// Every picture has its pointer's tip at the top left.
constexpr CursorPicture kPictures[] = {
    {13001, "lien", 0, 0},      {13002, "entite", 0, 0},     {13053, "association", 0, 0},
    {13054, "image", 0, 0},     {13055, "heritage", 0, 0},   {13056, "contrainte", 0, 0},
    {13057, "cif", 0, 0},       {13058, "regle", 0, 0},      {13059, "trait", 0, 0},
    {13060, "fleche", 0, 0},    {13061, "rectangle", 0, 0},  {13063, "ellipse", 0, 0},
    {13064, "prof", 0, 0},      {13066, "texte", 0, 0},      {13067, "crayon", 0, 0},
    {115, "casser_lien", 0, 0},
};

const CursorPicture* PictureOf(int id)
{
    for (const CursorPicture& p : kPictures)
        if (p.id == id)
            return &p;
    return nullptr;
}

} // namespace

bool HasCursorPicture(int resourceId) { return PictureOf(resourceId) != nullptr; }

QCursor ResourceCursor(int resourceId)
{
    static QHash<int, QCursor> cache;
    if (const auto it = cache.constFind(resourceId); it != cache.cend())
        return *it;
    const CursorPicture* picture = PictureOf(resourceId);
    // A number outside the table gives the arrow and is not cached.
    if (!picture)
        return QCursor(Qt::ArrowCursor);
    // Has to run before the first ":/cursors/" path is read, or the pictures linked in from a
    // static library may not be found. Calling it again is harmless.
    InitCursorResources();
    // The number picks the file: 13001 loads ":/cursors/lien.xpm".
    const QPixmap pixmap(QStringLiteral(":/cursors/%1.xpm").arg(QLatin1String(picture->file)));
    const QCursor cursor = pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, picture->hotX, picture->hotY);
    // An arrow standing in for a picture that failed to load is cached too, so the load is not
    // tried again on later calls.
    cache.insert(resourceId, cursor);
    return cursor;
}

QCursor SystemCursor(const QString& name)
{
    static const QHash<QString, Qt::CursorShape> shapes = {
        {QStringLiteral("IDC_ARROW"), Qt::ArrowCursor},       {QStringLiteral("IDC_CROSS"), Qt::CrossCursor},
        {QStringLiteral("IDC_SIZEALL"), Qt::SizeAllCursor},   {QStringLiteral("IDC_SIZENS"), Qt::SizeVerCursor},
        {QStringLiteral("IDC_SIZEWE"), Qt::SizeHorCursor},    {QStringLiteral("IDC_SIZENWSE"), Qt::SizeFDiagCursor},
        {QStringLiteral("IDC_SIZENESW"), Qt::SizeBDiagCursor}, {QStringLiteral("IDC_IBEAM"), Qt::IBeamCursor},
        {QStringLiteral("IDC_WAIT"), Qt::WaitCursor},         {QStringLiteral("IDC_HAND"), Qt::PointingHandCursor},
        {QStringLiteral("IDC_NO"), Qt::ForbiddenCursor},      {QStringLiteral("IDC_UPARROW"), Qt::UpArrowCursor},
    };
    return QCursor(shapes.value(name, Qt::ArrowCursor));
}

QCursor CursorOf(const CursorRecord& record)
{
    return record.bSysteme ? SystemCursor(record.strSysteme) : ResourceCursor(record.nRessource);
}
